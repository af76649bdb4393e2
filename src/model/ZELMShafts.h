// The shaft assembly: an ordered row of up to 25 sections, up to 4 supports and up to 15 load
// stations in fixed-capacity slots, with the operations the designer uses to change them.
#pragma once

#include "model/ShaftsLoads.h"
#include "model/ShaftsSections.h"
#include "model/ShaftsSupports.h"
#include "model/UnitSettingSource.h"
#include "model/ZELMUnits.h"

#include <array>
#include <cstdint>
#include <optional>

namespace zelm {

// The torques of the load stations balance when their sum is at most this share of the sum of
// their sizes: 1e-9 of the torques typed keeps the rounding of decimal numbers out.
inline constexpr double kTorqueBalanceTolerance = 1e-9;

class ZELMShafts {
public:
    static constexpr int16_t kSectionCapacity = 25;
    static constexpr int16_t kSupportCapacity = 4;
    static constexpr int16_t kLoadCapacity = 15;

    // A new assembly holds the default shaft: six sections, two supports, one load station.
    ZELMShafts();

    // The counts are plain properties: writing one changes nothing else.
    int16_t Count() const { return count_; }
    void setCount(int16_t value) { count_ = value; }
    int16_t SupportCount() const { return supportCount_; }
    void setSupportCount(int16_t value) { supportCount_ = value; }
    int16_t LoadCount() const { return loadCount_; }
    void setLoadCount(int16_t value) { loadCount_ = value; }

    // Slot access, 1-based. A slot that holds no record gets an all-zero record the first time
    // it is read and keeps it. An index outside the capacity throws
    // ZelmError(ErrorKind::IndexOutOfRange). Assigning through the reference replaces the record.
    ShaftsSections& Section1(int16_t cindex);
    const ShaftsSections& Section1(int16_t cindex) const;
    ShaftsSupports& Supports(int16_t cindex);
    const ShaftsSupports& Supports(int16_t cindex) const;
    ShaftsLoads& Loads(int16_t cindex);
    const ShaftsLoads& Loads(int16_t cindex) const;

    // True when the slot holds a record (read before, or placed by an operation). Throws for an
    // index outside the capacity.
    bool sectionSlotFilled(int16_t cindex) const;
    bool supportSlotFilled(int16_t cindex) const;
    bool loadSlotFilled(int16_t cindex) const;

    // Inserts a Simple Shaft of 0.028 m x 0.026 m before (cToSide 0) or after (cToSide 1)
    // section cSection. 1 added; 0 for another cToSide (nothing added); -2 when 25 sections.
    int16_t AddSection(int16_t cSection, int16_t cToSide);
    // 1 removed; -2 when fewer than two sections.
    int16_t RemoveSection(int16_t cSection);
    // Appends a support on the last section just left of the previous one. -2 when four.
    int16_t AddSupport();
    // 1 removed; -2 when fewer than three supports. A removed rigid support makes support 1 rigid.
    int16_t RemoveSupport(int16_t cindex);
    // Appends a load station on section 1, 1 mm right of the one added before. -2 when fifteen.
    int16_t AddLoad();
    // The number the station of the last AddLoad has after AddLoad's ordering; 0 before any.
    int16_t addedLoad() const { return addedLoad_; }
    // 1 removed; -2 when fewer than two load stations.
    int16_t RemoveLoad(int16_t cindex);

    // Orders the items by section, then by distance within a section (two exchange passes with
    // strict comparisons).
    void ArrangeSupportsAscendingOrder();
    // The number the load station numbered followed before has afterwards (0 for none).
    int16_t ArrangeLoadsAscendingOrder(int16_t followed = 0);

    // Called after support cindex changed its AxiallyRigid flag: makes the others agree, judged
    // by the last support's flag as it was on entry.
    void CheckSupportsAxiallyRigid(int16_t cindex);

    // 1 when the torques of all load stations balance, -1 otherwise: their sum is at most
    // kTorqueBalanceTolerance times the sum of their sizes (no torque at all balances).
    int16_t CheckTorque() const;

    // Distances (m) at which AddSupport and AddLoad place their next item.
    double nextSupportDistance() const { return nextSupportDistance_; }
    double nextLoadDistance() const { return nextLoadDistance_; }

    // The units of the host's active document. The record is created on the first read and fills
    // itself from the host at once (GetActiveDocumentUOM); it then lives as long as the assembly.
    // When that first filling fails the error reaches the caller and no record is kept, so the
    // next read tries again. Later reads return the kept record without asking the host.
    ZELMUnits& UOM(UnitSettingSource& host);
    // The units record when it has been created, else nullptr; never asks the host.
    const ZELMUnits* currentUOM() const { return uom_ ? &*uom_ : nullptr; }

private:
    std::optional<ShaftsSections>& sectionSlot(int16_t cindex) const;
    std::optional<ShaftsSupports>& supportSlot(int16_t cindex) const;
    std::optional<ShaftsLoads>& loadSlot(int16_t cindex) const;

    int16_t count_ = 0;
    int16_t supportCount_ = 0;
    int16_t loadCount_ = 0;
    // Reading an empty slot fills it, also through a const assembly.
    mutable std::array<std::optional<ShaftsSections>, kSectionCapacity> sections_;
    mutable std::array<std::optional<ShaftsSupports>, kSupportCapacity> supports_;
    mutable std::array<std::optional<ShaftsLoads>, kLoadCapacity> loads_;
    double nextSupportDistance_ = 0.0;
    double nextLoadDistance_ = 0.0;
    int16_t addedLoad_ = 0;
    std::optional<ZELMUnits> uom_;
};

} // namespace zelm
