#include "app/structure_placement.h"

#include "core/document/parsed_structure.h"
#include "core/document/parsed_structure_commands.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

using core::kLayoutToSceneScale;

core::BoundingBox scaledBox(const core::BoundingBox& box)
{
    return {box.minX * kLayoutToSceneScale, box.minY * kLayoutToSceneScale, box.maxX * kLayoutToSceneScale,
            box.maxY * kLayoutToSceneScale, box.valid};
}

// The shift that brings [low, high] back inside [areaLow, areaHigh]; the low edge wins.
double correctionInto(double low, double high, double areaLow, double areaHigh)
{
    double correction = 0.0;
    if (high > areaHigh)
        correction = areaHigh - high;
    if (low + correction < areaLow)
        correction = areaLow - low;
    return correction;
}

// For a box already pushed back inside the area. Comparing its edges with the
// area's would count the rounding of the push-back as a box that does not fit.
bool isLargerThan(const PlacementFit& box, const QRectF& area)
{
    return box.right - box.left > area.width() || box.bottom - box.top > area.height();
}

void addCreationCommands(const core::ParsedStructure& parsed, double dx, double dy,
                         core::CompositeCommand& composite)
{
    core::addParsedStructureCommands(parsed, {kLayoutToSceneScale, dx, dy}, composite);
}

}  // namespace

PlacementFit fitIncomingStructure(const core::BoundingBox& incoming, const core::BoundingBox& content,
                                  const QRectF& visible, const QRectF& placement, double gap, double margin)
{
    double dx = 0.0;
    double dy = 0.0;
    if (content.valid) {
        dx = content.maxX + gap - incoming.minX;
        dy = (content.minY + content.maxY) / 2.0 - (incoming.minY + incoming.maxY) / 2.0;
    } else {
        const QPointF centre = visible.center();
        dx = centre.x() - (incoming.minX + incoming.maxX) / 2.0;
        dy = centre.y() - (incoming.minY + incoming.maxY) / 2.0;
    }
    dx += correctionInto(incoming.minX + dx, incoming.maxX + dx, placement.left(), placement.right());
    dy += correctionInto(incoming.minY + dy, incoming.maxY + dy, placement.top(), placement.bottom());

    PlacementFit fit;
    fit.dx = dx;
    fit.dy = dy;
    fit.left = incoming.minX + dx;
    fit.top = incoming.minY + dy;
    fit.right = incoming.maxX + dx;
    fit.bottom = incoming.maxY + dy;
    // Each box grown by the margin, so that labels around atom centres count too.
    fit.overlaps = content.valid && content.maxX + margin > fit.left - margin &&
                   fit.right + margin > content.minX - margin && fit.top - margin < content.maxY + margin &&
                   fit.bottom + margin > content.minY - margin;
    fit.doesNotFit = isLargerThan(fit, placement);
    return fit;
}

PlacementResult placeParsedStructures(const core::Structure& structure, const PlacementArea& area,
                                      const std::vector<core::ParsedStructure>& incoming,
                                      core::CompositeCommand& composite)
{
    PlacementResult result;
    std::optional<double> previousRight;
    for (const core::ParsedStructure& parsed : incoming) {
        const core::BoundingBox box = scaledBox(core::parsedStructureBoundingBox(parsed));
        if (!box.valid) {
            // Nothing with a usable position: no fit, and no part in the side-by-side row.
            addCreationCommands(parsed, 0.0, 0.0, composite);
            continue;
        }
        PlacementFit moved = fitIncomingStructure(box, core::structureBoundingBox(structure), area.visible,
                                                  area.placement, kIncomingStructureGap, area.margin);
        double shift = 0.0;
        if (previousRight) {
            shift = *previousRight + kIncomingStructureGap - moved.left;
            shift += correctionInto(moved.left + shift, moved.right + shift, area.placement.left(),
                                    area.placement.right());
        }
        const bool fitOverlaps = moved.overlaps;
        const bool fitDoesNotFit = moved.doesNotFit;
        moved.left += shift;
        moved.right += shift;

        result.doesNotFit = result.doesNotFit || fitDoesNotFit || isLargerThan(moved, area.placement);
        // Grown by the margin as in the fit, so that structures pushed back onto
        // one another at the edge count even when their boxes have no width.
        const bool meetsPrevious = previousRight && moved.left - area.margin < *previousRight + area.margin;
        result.overlaps = result.overlaps || fitOverlaps || meetsPrevious;
        if (result.placed) {
            result.left = std::min(result.left, moved.left);
            result.top = std::min(result.top, moved.top);
            result.right = std::max(result.right, moved.right);
            result.bottom = std::max(result.bottom, moved.bottom);
        } else {
            result.left = moved.left;
            result.top = moved.top;
            result.right = moved.right;
            result.bottom = moved.bottom;
        }
        result.placed = true;
        previousRight = moved.right;
        addCreationCommands(parsed, moved.dx + shift, moved.dy, composite);
    }
    return result;
}

}  // namespace app
