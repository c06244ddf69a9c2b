/*
 * Keeps one shared ending mark, set before begun() so its slots see it.
 */
#include "ui/ProgramEnd.h"

ProgramEnd &ProgramEnd::instance()
{
    static ProgramEnd end;
    return end;
}

void ProgramEnd::begin()
{
    if (m_ending)
        return;
    m_ending = true;
    emit begun();
}

void ProgramEnd::clear()
{
    m_ending = false;
}
