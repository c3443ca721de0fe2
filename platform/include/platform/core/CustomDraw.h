#pragma once

#include <cstdint>

#include "platform/core/MessageParams.h"
#include "platform/core/NotifyHeader.h"
#include "platform/core/Rect.h"

// NM_CUSTOMDRAW: the record, its stages, answers and item states, with their customary values.
namespace plat {

class DeviceContext;

constexpr uint32_t CDDS_PREPAINT = 0x00000001;
constexpr uint32_t CDDS_POSTPAINT = 0x00000002;
constexpr uint32_t CDDS_ITEM = 0x00010000;
constexpr uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr uint32_t CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;

constexpr LResult CDRF_DODEFAULT = 0x00000000;
constexpr LResult CDRF_SKIPDEFAULT = 0x00000004;
constexpr LResult CDRF_NOTIFYITEMDRAW = 0x00000020;

constexpr uint32_t CDIS_SELECTED = 0x0001;
constexpr uint32_t CDIS_GRAYED = 0x0002;
constexpr uint32_t CDIS_DISABLED = 0x0004;
constexpr uint32_t CDIS_CHECKED = 0x0008;
constexpr uint32_t CDIS_HOT = 0x0040;

struct CustomDrawRecord {
    NotifyHeader hdr;
    uint32_t dwDrawStage = 0;
    DeviceContext* hdc = nullptr;
    Rect rc;
    // The item's position for item stages.
    uintptr_t dwItemSpec = 0;
    uint32_t uItemState = 0;
    LParam lItemlParam = 0;
};

}  // namespace plat
