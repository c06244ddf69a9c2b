#pragma once

#include <string>
#include <vector>

// Words the generated shop is made of. Plain UTF-8 texts; the generator combines them.
namespace ShopVocabulary {

struct City
{
    const char *province;
    const char *city;
    const char *zipPrefix; // first three digits of the post code
    std::vector<const char *> areas;
};

// A second-level goods class with the nouns its goods are named after.
struct GoodsClass
{
    const char *name;
    std::vector<const char *> nouns;
    const char *unit;
    int minCostYuan;
    int maxCostYuan;
    int weightGrams;
    // 0: no variants; 1: colour x clothing size; 2: colour x shoe size; 3: colour only.
    int variantKind;
};

struct TopClass
{
    const char *name;
    std::vector<GoodsClass> children;
};

const std::vector<const char *> &surnames();
const std::vector<const char *> &givenNameChars();
const std::vector<const char *> &nickSyllables();
const std::vector<City> &cities();
const std::vector<const char *> &streets();
const std::vector<TopClass> &goodsClasses();
const std::vector<const char *> &adjectives();
const std::vector<const char *> &colours();
const std::vector<const char *> &clothingSizes();
const std::vector<const char *> &shoeSizes();
const std::vector<const char *> &suppliers();
const std::vector<const char *> &operators();
const std::vector<const char *> &customerNeeds();
const std::vector<const char *> &remarks();

} // namespace ShopVocabulary
