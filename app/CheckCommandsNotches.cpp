#include "CheckCommandsNotches.h"

#include <algorithm>
#include <cmath>

namespace zelm::cli {

namespace {

// The section (1-based) that holds x; a boundary belongs to the left one. 0 when none does.
int sectionAt(const ShaftGeometry& g, double x) {
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
        if (x <= g.sections[i].end() + 1e-9) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

double radiusAt(const SectionGeometry& s, double x) {
    if (s.length <= 0.0) {
        return s.startRadius;
    }
    const double f = std::clamp((x - s.start) / s.length, 0.0, 1.0);
    return s.startRadius + f * (s.endRadius - s.startRadius);
}

} // namespace

std::vector<NotchSite> gatherNotches(const ShaftGeometry& g, const std::vector<double>& supportPositions,
                                     const CheckSettingsRecord& record) {
    std::vector<NotchSite> sites;
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
        const SectionGeometry& s = g.sections[i];
        const int number = static_cast<int>(i) + 1;
        NotchSite plain;
        plain.kind = din743::NotchKind::Plain;
        plain.feature = "section " + std::to_string(number);
        plain.section = number;
        plain.from = s.start;
        plain.to = s.end();
        plain.dFrom = 2.0 * s.startRadius;
        plain.dTo = 2.0 * s.endRadius;
        sites.push_back(plain);

        if (i + 1 < g.sections.size()) {
            const SectionGeometry& next = g.sections[i + 1];
            const double left = s.endRadius, right = next.startRadius;
            if (std::fabs(left - right) > 1e-9) {
                NotchSite shoulder;
                shoulder.kind = din743::NotchKind::Shoulder;
                shoulder.feature = "shoulder after section " + std::to_string(number);
                shoulder.section = left < right ? number : number + 1;
                shoulder.from = shoulder.to = s.end();
                shoulder.dFrom = shoulder.dTo = 2.0 * std::min(left, right);
                shoulder.D = 2.0 * std::max(left, right);
                if (const auto r = record.filletRadiusAfter(number)) {
                    shoulder.r = *r;
                    if (record.filletRadii.count(number) == 0) {
                        shoulder.notes.push_back("fillet radius: the default for all shoulders");
                    }
                } else {
                    shoulder.notChecked = "fillet radius unknown";
                }
                sites.push_back(shoulder);
            }
        }
    }
    for (const RingGrooveGeometry& groove : g.ringGrooves) {
        NotchSite site;
        site.kind = din743::NotchKind::RetainingRingGroove;
        site.feature = "ring groove " + groove.name;
        site.section = sectionAt(g, groove.position);
        site.from = groove.position;
        site.to = groove.position + groove.width;
        site.dFrom = site.dTo = 2.0 * groove.bottomRadius;
        site.D = 2.0 * groove.radius;
        site.t = groove.radius - groove.bottomRadius;
        site.m = groove.width;
        site.notes.push_back("corner radius taken as 0 (sharp corners)");
        sites.push_back(site);
    }
    for (const KeywayGeometry& key : g.keyways) {
        NotchSite site;
        site.kind = din743::NotchKind::FeatherKey;
        site.feature = "keyway " + key.name;
        site.section = sectionAt(g, key.position);
        site.from = key.position;
        site.to = key.position + key.length;
        site.dFrom = site.dTo = 2.0 * key.radius;
        sites.push_back(site);
    }
    for (const LocknutGrooveGeometry& slot : g.locknutGrooves) {
        NotchSite site;
        site.kind = din743::NotchKind::SharpGroove;
        site.feature = "locknut groove " + slot.name;
        site.from = std::min(slot.end, slot.closedEnd());
        site.to = std::max(slot.end, slot.closedEnd());
        site.section = sectionAt(g, (site.from + site.to) / 2.0);
        site.dFrom = site.dTo = 2.0 * slot.bottom();
        site.D = 2.0 * slot.radius;
        site.t = slot.depth;
        site.model = "the locknut's thread as a sharp circumferential groove of the slot's depth";
        sites.push_back(site);
    }
    for (std::size_t j = 0; j < 2 && j < supportPositions.size(); ++j) {
        if (!record.pressFit[j]) {
            continue;
        }
        const double x = supportPositions[j];
        const int number = sectionAt(g, x);
        if (number == 0) {
            continue;
        }
        const SectionGeometry& s = g.sections[static_cast<std::size_t>(number - 1)];
        NotchSite site;
        site.kind = din743::NotchKind::PressFit;
        site.feature = "press fit at support " + std::to_string(j + 1);
        site.section = number;
        site.from = s.start;
        site.to = s.end();
        site.dFrom = 2.0 * radiusAt(s, s.start);
        site.dTo = 2.0 * radiusAt(s, s.end());
        site.notes.push_back("seat taken as the whole section (the hub's width is not known)");
        sites.push_back(site);
    }
    std::stable_sort(sites.begin(), sites.end(),
                     [](const NotchSite& a, const NotchSite& b) { return a.from < b.from; });
    return sites;
}

} // namespace zelm::cli
