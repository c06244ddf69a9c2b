/*
 * Finds the catalogue goods for one captured order line, with an extra barcode step for lines from
 * an order report.
 */
#include "intake/staging/CapturedGoodsMatching.h"

#include "core/AppGlobals.h"

MatchedGoods MatchCapturedLine(const CapturedGoodsLine &line, CapturedLineSource source)
{
    QString code = line.goodsNO;
    QString spec = line.spec;
    if (source == CapturedLineSource::OrderReport) {
        // Clearing comes before the barcode step, so with this setting on, the seller code reaches
        // neither that step nor the final match.
        if (BaseSettings.bSkipTaobaoCode)
            code.clear();
        MatchSellerCodeAsBarcode(code, spec, CatalogueHit::OnlyRow);
    }
    return CompleteGoodsMatch(code, spec, line.title, CatalogueHit::OnlyRow);
}
