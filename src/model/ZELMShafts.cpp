// The shaft assembly's slots, its default shaft and its add, remove and ordering operations.
#include "model/ZELMShafts.h"

#include "support/ZelmError.h"

#include <cmath>
#include <string>
#include <utility>

namespace zelm {

namespace {

// Throws unless 1 <= index <= capacity.
void requireSlot(int index, int capacity, const char* what) {
    if (index < 1 || index > capacity) {
        throw ZelmError(ErrorKind::IndexOutOfRange, std::string(what) + " index " + std::to_string(index) +
                                                        " is outside 1 to " + std::to_string(capacity));
    }
}

template <typename Record, std::size_t N>
std::optional<Record>& slotAt(std::array<std::optional<Record>, N>& slots, int16_t cindex, const char* what) {
    requireSlot(cindex, static_cast<int>(N), what);
    return slots[static_cast<std::size_t>(cindex - 1)];
}

template <typename Record, std::size_t N>
Record& recordAt(std::array<std::optional<Record>, N>& slots, int16_t cindex, const char* what) {
    auto& slot = slotAt(slots, cindex, what);
    if (!slot) {
        slot.emplace();
    }
    return *slot;
}

// The two exchange passes shared by supports and load stations: first by section, then by the
// distance within the same section. Every comparison is strict. Returns the number the item
// numbered followed has afterwards (0 stays 0).
template <typename Record, std::size_t N, typename Distance>
int16_t arrangeAscending(std::array<std::optional<Record>, N>& slots, int16_t n, const char* what,
                         Distance distance, int16_t followed = 0) {
    if (n > static_cast<int16_t>(N)) {
        requireSlot(n, static_cast<int>(N), what);
    }
    for (int16_t i = 1; i <= n; ++i) {
        recordAt(slots, i, what);
    }
    auto at = [&](int16_t i) -> Record& { return *slots[static_cast<std::size_t>(i - 1)]; };
    auto exchange = [&](int16_t i, int16_t j) {
        std::swap(at(i), at(j));
        followed = followed == i ? j : followed == j ? i : followed;
    };
    for (int16_t i = 1; i <= n; ++i) {
        for (int16_t j = static_cast<int16_t>(i + 1); j <= n; ++j) {
            if (at(j).ElementNumber() < at(i).ElementNumber()) {
                exchange(i, j);
            }
        }
    }
    for (int16_t i = 1; i <= n; ++i) {
        for (int16_t j = static_cast<int16_t>(i + 1); j <= n; ++j) {
            if (at(j).ElementNumber() == at(i).ElementNumber() && distance(at(j)) < distance(at(i))) {
                exchange(i, j);
            }
        }
    }
    return followed;
}

// The removal shared by sections, supports and load stations: slots cindex + 1 to count move
// down by one, slot count is emptied and the count decreases. Both ends are checked first, so
// a bad index changes nothing.
template <typename Record, std::size_t N>
void removeSlot(std::array<std::optional<Record>, N>& slots, int16_t cindex, int16_t& count,
                const char* what) {
    requireSlot(cindex, static_cast<int>(N), what);
    requireSlot(count, static_cast<int>(N), what);
    for (int c = cindex; c <= count - 1; ++c) {
        slots[static_cast<std::size_t>(c - 1)] = recordAt(slots, static_cast<int16_t>(c + 1), what);
    }
    slots[static_cast<std::size_t>(count - 1)].reset();
    --count;
}

constexpr const char* kSectionWhat = "section";
constexpr const char* kSupportWhat = "support";
constexpr const char* kLoadWhat = "load station";

} // namespace

ZELMShafts::ZELMShafts() {
    auto& s1 = Section1(1);
    s1.setSectionType(kKeyway);
    s1.setDiameter(0.022);
    s1.setLength(0.034);
    s1.setKeywayWidth(0.008);
    s1.setKeywayDepth(0.0099);
    s1.setKeywayLength(0.028);
    s1.setDistanceFromEdge(0.003);
    s1.setFeatureSide(-1);

    auto& s2 = Section1(2);
    s2.setSectionType(kLocknutGroove);
    s2.setDiameter(0.028);
    s2.setLength(0.02);
    s2.setGrooveWidth(0.005);
    s2.setGrooveDepth(0.002);
    s2.setActiveGrooveLength(0.007);
    s2.setRadius(0.002);
    s2.setActiveLength(0.013);
    s2.setThreadLength(0.006);
    s2.setFeatureSide(0);

    auto& s3 = Section1(3);
    s3.setSectionType(kSimpleShaft);
    s3.setDiameter(0.034);
    s3.setLength(0.008);

    auto& s4 = Section1(4);
    s4.setSectionType(kSimpleShaft);
    s4.setDiameter(0.04);
    s4.setLength(0.006);

    auto& s5 = Section1(5);
    s5.setSectionType(kKeyway);
    s5.setDiameter(0.03);
    s5.setLength(0.04);
    s5.setKeywayWidth(0.008);
    s5.setKeywayDepth(0.0099);
    s5.setKeywayLength(0.028);
    s5.setDistanceFromEdge(0.003);
    s5.setFeatureSide(0);

    auto& s6 = Section1(6);
    s6.setSectionType(kRingGroove);
    s6.setDiameter(0.025);
    s6.setLength(0.012);
    s6.setLengthN(0.0018);
    s6.setGrooveWidth(0.0012);
    s6.setGrooveDiameter(0.021);
    s6.setActiveLength(0.009);
    s6.setFeatureSide(-1);
    count_ = 6;

    auto& left = Supports(1);
    left.setElementNumber(1);
    left.setSupportDistance(0.0);
    left.setAxiallyRigid(kTrue);
    auto& right = Supports(2);
    right.setElementNumber(6);
    right.setSupportDistance(0.012);
    right.setAxiallyRigid(kFalse);
    supportCount_ = 2;

    auto& load = Loads(1);
    load.setElementNumber(3);
    load.setloadDistance(0.004);
    loadCount_ = 1;

    nextSupportDistance_ = s6.Length();
    nextLoadDistance_ = 0.0;
}

std::optional<ShaftsSections>& ZELMShafts::sectionSlot(int16_t cindex) const {
    return slotAt(sections_, cindex, kSectionWhat);
}
std::optional<ShaftsSupports>& ZELMShafts::supportSlot(int16_t cindex) const {
    return slotAt(supports_, cindex, kSupportWhat);
}
std::optional<ShaftsLoads>& ZELMShafts::loadSlot(int16_t cindex) const {
    return slotAt(loads_, cindex, kLoadWhat);
}

ShaftsSections& ZELMShafts::Section1(int16_t cindex) {
    return recordAt(sections_, cindex, kSectionWhat);
}
const ShaftsSections& ZELMShafts::Section1(int16_t cindex) const {
    return recordAt(sections_, cindex, kSectionWhat);
}
ShaftsSupports& ZELMShafts::Supports(int16_t cindex) {
    return recordAt(supports_, cindex, kSupportWhat);
}
const ShaftsSupports& ZELMShafts::Supports(int16_t cindex) const {
    return recordAt(supports_, cindex, kSupportWhat);
}
ShaftsLoads& ZELMShafts::Loads(int16_t cindex) {
    return recordAt(loads_, cindex, kLoadWhat);
}
const ShaftsLoads& ZELMShafts::Loads(int16_t cindex) const {
    return recordAt(loads_, cindex, kLoadWhat);
}

bool ZELMShafts::sectionSlotFilled(int16_t cindex) const {
    return sectionSlot(cindex).has_value();
}
bool ZELMShafts::supportSlotFilled(int16_t cindex) const {
    return supportSlot(cindex).has_value();
}
bool ZELMShafts::loadSlotFilled(int16_t cindex) const {
    return loadSlot(cindex).has_value();
}

int16_t ZELMShafts::AddSection(int16_t cSection, int16_t cToSide) {
    if (count_ >= kSectionCapacity) {
        return -2;
    }
    if (cToSide == 0 || cToSide == 1) {
        // Every slot the insertion touches is checked first, so a bad index changes nothing.
        const int newSlot = cSection + cToSide;
        requireSlot(newSlot, kSectionCapacity, kSectionWhat);
        requireSlot(count_ + 1, kSectionCapacity, kSectionWhat);
        for (int a = count_ + 1; a >= newSlot + 1; --a) {
            sectionSlot(static_cast<int16_t>(a)) = Section1(static_cast<int16_t>(a - 1));
        }
        ShaftsSections fresh;
        fresh.setSectionType(kSimpleShaft);
        fresh.setDiameter(0.028);
        fresh.setLength(0.026);
        sectionSlot(static_cast<int16_t>(newSlot)) = fresh;
        ++count_;
        nextSupportDistance_ = Section1(count_).Length();
        return 1;
    }
    nextSupportDistance_ = Section1(count_).Length();
    return 0;
}

int16_t ZELMShafts::RemoveSection(int16_t cSection) {
    if (count_ < 2) {
        return -2;
    }
    removeSlot(sections_, cSection, count_, kSectionWhat);
    nextSupportDistance_ = Section1(count_).Length();
    return 1;
}

int16_t ZELMShafts::AddSupport() {
    if (supportCount_ >= kSupportCapacity) {
        return -2;
    }
    const auto slot = static_cast<int16_t>(supportCount_ + 1);
    requireSlot(slot, kSupportCapacity, kSupportWhat);
    nextSupportDistance_ -= 0.001;
    auto& support = Supports(slot);
    support.setElementNumber(count_);
    support.setSupportDistance(nextSupportDistance_);
    support.setAxiallyRigid(kFalse);
    ++supportCount_;
    ArrangeSupportsAscendingOrder();
    return 1;
}

int16_t ZELMShafts::RemoveSupport(int16_t cindex) {
    if (supportCount_ < 3) {
        return -2;
    }
    requireSlot(supportCount_, kSupportCapacity, kSupportWhat);
    const Flag removedRigid = Supports(cindex).AxiallyRigid();
    removeSlot(supports_, cindex, supportCount_, kSupportWhat);
    ArrangeSupportsAscendingOrder();
    nextSupportDistance_ += 0.001;
    if (removedRigid == kTrue) {
        Supports(1).setAxiallyRigid(kTrue);
    }
    return 1;
}

int16_t ZELMShafts::AddLoad() {
    if (loadCount_ >= kLoadCapacity) {
        return -2;
    }
    const auto slot = static_cast<int16_t>(loadCount_ + 1);
    requireSlot(slot, kLoadCapacity, kLoadWhat);
    auto& load = Loads(slot);
    load.setElementNumber(1);
    load.setloadDistance(nextLoadDistance_);
    ++loadCount_;
    nextLoadDistance_ += 0.001;
    addedLoad_ = ArrangeLoadsAscendingOrder(slot);
    return 1;
}

int16_t ZELMShafts::RemoveLoad(int16_t cindex) {
    if (loadCount_ < 2) {
        return -2;
    }
    removeSlot(loads_, cindex, loadCount_, kLoadWhat);
    ArrangeLoadsAscendingOrder();
    nextLoadDistance_ -= 0.001;
    return 1;
}

void ZELMShafts::ArrangeSupportsAscendingOrder() {
    arrangeAscending(supports_, supportCount_, kSupportWhat,
                     [](const ShaftsSupports& s) { return s.SupportDistance(); });
}

int16_t ZELMShafts::ArrangeLoadsAscendingOrder(int16_t followed) {
    return arrangeAscending(
        loads_, loadCount_, kLoadWhat, [](const ShaftsLoads& l) { return l.loadDistance(); }, followed);
}

void ZELMShafts::CheckSupportsAxiallyRigid(int16_t cindex) {
    const Flag lastOnEntry = Supports(supportCount_).AxiallyRigid();
    if (lastOnEntry == kTrue) {
        for (int16_t i = 1; i <= supportCount_; ++i) {
            if (i != cindex && Supports(i).AxiallyRigid() == kTrue) {
                Supports(i).setAxiallyRigid(kFalse);
            }
        }
    } else if (lastOnEntry == kFalse) {
        for (int16_t i = 1; i <= supportCount_; ++i) {
            if (i != cindex && Supports(i).AxiallyRigid() == kFalse) {
                Supports(i).setAxiallyRigid(kTrue);
            }
        }
    }
}

int16_t ZELMShafts::CheckTorque() const {
    // Torques typed as decimals (0.1 + 0.2 - 0.3) rarely add up to exactly 0 in binary: they
    // balance when the sum is within kTorqueBalanceTolerance of the sum of their sizes.
    double sum = 0.0;
    double sizes = 0.0;
    for (int16_t i = 1; i <= loadCount_; ++i) {
        sum += Loads(i).Torque();
        sizes += std::fabs(Loads(i).Torque());
    }
    return std::fabs(sum) <= kTorqueBalanceTolerance * sizes ? 1 : -1;
}

ZELMUnits& ZELMShafts::UOM(UnitSettingSource& host) {
    if (!uom_) {
        ZELMUnits created;
        created.GetActiveDocumentUOM(host);
        uom_ = created;
    }
    return *uom_;
}

} // namespace zelm
