/*
 * Answers 0 for a cell whose width or height is not positive, and otherwise leaves the mean and
 * its matching to the filter.
 */
#include "core/solid_colour.h"

#include "core/box_filter.h"
#include "formats/bm_image.h"

std::int32_t SolidColour(const CImageCell& cell, const BoxFilter& filter) {
    if (cell.m_nWidth <= 0 || cell.m_nHeight <= 0) return 0;
    return filter.BoxColour(cell, 0, cell.m_nWidth, 0, cell.m_nHeight);
}

std::int32_t KeylessSolidColour(const CImageCell& cell, const BoxFilter& filter) {
    if (cell.m_nWidth <= 0 || cell.m_nHeight <= 0) return 0;
    return filter.KeylessColour(cell);
}
