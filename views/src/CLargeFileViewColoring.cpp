/*
 * Turns the configured colours, the highlight filter, the find expressions and the quick-highlight
 * text into prepared matchers, and uses them to colour one line at a time. UpdateColoring rebuilds
 * that state whenever settings or the filter change, and has to run before lines are drawn with
 * the new colours. Painting then goes through ColorLineContent and ColorLineStart, which fill the
 * runs of the shared m_lineInfo or set the cell colours. The setters further down change one
 * input, rebuild what depends on it and invalidate the view. The IP colours are the one piece of
 * state here that is shared between views.
 */
#include <algorithm>
#include <cstddef>
#include <unordered_map>

#include "views/IpColorPalette.h"
#include "engine/VirtualLineFile.h"
#include "platform/windows/MessageQueue.h"
#include "platform/drawing/Painting.h"
#include "toolkit/ColorShading.h"
#include "toolkit/RandomColorPicker.h"
#include "views/CLargeFileView.h"
#include "views/ViewHost.h"
#include "views/ViewMessages.h"

namespace vuna {

namespace {

// The colour indexes of every IP address seen, for all views of the process, until the next
// colour rebuild of any view. User-interface thread only.
std::unordered_map<uint32_t, std::pair<int64_t, int64_t>>& IpColorTable() {
    // In each pair, first picks the palette entry of the background and second that of the text.
    static std::unordered_map<uint32_t, std::pair<int64_t, int64_t>> table;
    return table;
}

// Each byte of the palette entry weighted with the byte of the setting at the same place.
plat::ColorRef MixColor(uint32_t palette, plat::ColorRef setting, int32_t percent) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t a = (palette >> shift) & 0xFF;
        const uint32_t b = (uint32_t(setting) >> shift) & 0xFF;
        // Both products are truncated separately, so mixing two equal bytes can come out one
        // lower: 255 with 255 at 30 percent gives 76 + 178 = 254. A palette byte of 200 over a
        // setting of 0 at 30 percent gives 60.
        const uint32_t v = a * uint32_t(percent) / 100 + b * uint32_t(100 - percent) / 100;
        out |= std::min<uint32_t>(v, 255) << shift;
    }
    return plat::ColorRef(out);
}

}  // namespace

// Rebuilds everything derived from the configuration, in an order that matters: ReadColoring fills
// m_colorRecord first, and the matchers take their colours from it afterwards. Without a
// configuration the tab width is 8, IP highlighting is off and m_colorRecord keeps the colours it
// had.
void CLargeFileView::UpdateColoring() {
    const CIAppConfig cfg = Config();
    const CIAppearance appearance = cfg.get() ? cfg.getAppearance() : CIAppearance();
    // Find matchers take the multi-highlight value from before the rules are rebuilt.
    m_findMatchers.clear();
    if (m_lineFile) {
        for (const FindExpression& e : m_lineFile->GetFindParameters().expressions) {
            ColorMatcher m;
            m.Prepare(e.text, e.type, e.matchCase);
            m.fullLine = true;
            m.inlineRun = true;
            m.allMatches = m_multiHighlight;
            m_findMatchers.push_back(std::move(m));
        }
    }
    m_tabWidth = appearance.get() ? appearance.getTabSize() : 8;
    // Cleared together with the tab width, since a line's displayed length depends on how wide its
    // tabs are.
    m_lineLengths.Clear();
    m_ipHighlighting = appearance.get() && appearance.getIpHighlighting();
    if (appearance.get()) {
        ReadColoring(m_colorRecord, appearance.getColoring());
    }
    for (ColorMatcher& m : m_findMatchers) {
        m.SetColors(m_colorRecord.findMatchBg, m_colorRecord.findMatchFg);
    }
    RebuildHighlightMatchers();
    RebuildAliasList();
    if (m_colorRecord.standardBg != m_standardBgObjectColor) {
        m_standardBgObjectColor = m_colorRecord.standardBg;
    }
    if (m_colorRecord.selectedBg != m_selectedBgObjectColor) {
        m_selectedBgObjectColor = m_colorRecord.selectedBg;
    }
    // Drops the picks for every view of the process, so an address gets a new pair of colours the
    // next time it is drawn, in the other views too.
    IpColorTable().clear();
    m_quickHighlightMatcher = ColorMatcher();
    m_quickHighlightMatcher.Prepare(m_quickHighlightText, ColorMatcher::eText, true);
    m_quickHighlightMatcher.fullLine = true;
    m_quickHighlightMatcher.inlineRun = true;
    m_quickHighlightMatcher.allMatches = false;
    m_quickHighlightMatcher.SetColors(m_colorRecord.quickHighlightBg, m_colorRecord.quickHighlightFg);
    m_selectionMatcher = ColorMatcher();
    m_selectionMatcher.SetColors(m_colorRecord.selectedBg, m_colorRecord.selectedFg);
    // No line counts as prepared any more; otherwise the last one could be drawn again with runs
    // made by the old matchers.
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

// Turns the active rules of the filter into matchers, in filter order. That order is their
// priority, because ColorLineStart stops at the first match unless multi-highlight is on. Rules
// that are inactive or have no expression are skipped, and the triggers are rebuilt on both ways
// out, with or without a filter.
void CLargeFileView::RebuildHighlightMatchers() {
    m_highlightMatchers.clear();
    m_multiHighlight = false;
    CIStoredHighlightFilter& filter = m_highlightFilter;
    if (!filter.get()) {
        RebuildTriggers();
        return;
    }
    const bool multi = filter.getMultiHighlight();
    for (uint64_t i = 0; i < filter.getHighlightSettingCount(); ++i) {
        const CIHighlightSetting rule = filter.getHighlightSettingAt(i);
        if (!rule.get() || !rule.getActive()) {
            continue;
        }
        const CIFindSetting match = rule.getMatch();
        if (!match.get() || std::u16string_view(match.getExpression()).empty()) {
            continue;
        }
        ColorMatcher m;
        m.Prepare(match.getExpression(), match.getType(), match.getMatchCase());
        m.fullLine = rule.getFullLine();
        // A rule that does not colour the full line always gets an inline run, whatever its inline
        // setting says, as it would otherwise show nothing. A full-line rule gets one only on
        // request.
        m.inlineRun = !rule.getFullLine() || rule.getInlineHighlight();
        m.allMatches = multi;
        m.SetColors(plat::ColorRef(uint32_t(rule.getBackground())),
                    plat::ColorRef(uint32_t(rule.getForeground())));
        m_highlightMatchers.push_back(std::move(m));
    }
    m_multiHighlight = multi;
    RebuildTriggers();
}

// Collects the text and replacement of each active alias, in the order of the set. Replacing text
// changes how long lines are, so the known line lengths and the prepared line are dropped as well.
void CLargeFileView::RebuildAliasList() {
    m_aliasPairs.clear();
    m_lineLengths.Clear();
    if (m_aliasSet.get()) {
        for (uint64_t i = 0; i < m_aliasSet.getAliasCount(); ++i) {
            const CIAlias alias = m_aliasSet.getAliasAt(i);
            // Only active aliases replace text: an inactive one is kept for the user to switch on.
            if (alias.get() && alias.getActive()) {
                m_aliasPairs.emplace_back(alias.getText(), alias.getReplace());
            }
        }
    }
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
}

bool CLargeFileView::ApplyMatcher(ColorMatcher& m, PreparedLine& p, bool* shared) {
    return ApplyColorMatcher(m, p, shared);
}

void CLargeFileView::ColorLineContent(TreeListCellInfo& cell, int64_t line) {
    PreparedLine& p = m_lineInfo;
    // A long line is coloured by its start only, however far the row's text reaches.
    if (p.content.size() > kMaxRowTextUnits) {
        // The tail is taken off and put back behind the start, so the positions in the runs stay
        // valid for the whole text. Both ways out of ColorLineStart lead back here, which is why
        // its early returns cannot lose the tail.
        std::u16string rest = p.content.substr(kMaxRowTextUnits);
        p.content.resize(kMaxRowTextUnits);
        ColorLineStart(cell, line);
        p.content += rest;
        return;
    }
    ColorLineStart(cell, line);
}

// Picks the colouring by priority, and the first case that applies ends the method: time pattern
// preview, quick highlight, selection, find match, and last IP addresses with the highlight rules.
// A selected line that contains the quick text is therefore coloured by the quick matcher and not
// by the selection colours.
void CLargeFileView::ColorLineStart(TreeListCellInfo& cell, int64_t line) {
    PreparedLine& p = m_lineInfo;
    p.runs.clear();
    if (m_timePatternPreview) {
        ColorTimePatternPreview(p);
        return;
    }
    if (!m_quickHighlightText.empty() && p.content.find(m_quickHighlightText) != std::u16string::npos) {
        // The range matcher marks only the stretch the user selected, so it is used just for the
        // current line while an inline selection is active. Other lines with the same text go
        // through the text matcher.
        const bool range = m_inlineSelectionActive && p.currentLine && m_quickHighlightRangeMatcher.IsRange();
        ApplyMatcher(range ? m_quickHighlightRangeMatcher : m_quickHighlightMatcher, p);
        return;
    }
    if (p.selected) {
        cell.backColor = m_colorRecord.selectedBg;
        cell.textColor = m_colorRecord.selectedFg;
        return;
    }
    if (p.findMatch) {
        // The index is checked against the current matchers because it was stored with the line,
        // while the matchers are rebuilt separately. With an index outside the list the line gets
        // no runs, and the highlight rules are still not tried.
        if (p.findExpressionIndex >= 0 && size_t(p.findExpressionIndex) < m_findMatchers.size()) {
            ApplyMatcher(m_findMatchers[size_t(p.findExpressionIndex)], p);
        }
        return;
    }
    (void)line;
    if (m_ipHighlighting) {
        ColorIpAddresses(p);
    }
    bool shared = false;
    for (ColorMatcher& m : m_highlightMatchers) {
        // The matcher is applied before the flag is tested, so the first matching rule takes
        // effect and then ends the loop. With multi-highlight every rule is applied.
        if (ApplyMatcher(m, p, &shared) && !m_multiHighlight) {
            break;
        }
    }
    if (p.runs.size() >= 2) {
        // Orders by marked, higher first, then by start, then shorter first. Runs (marked, start,
        // length) of (0, 5, 3), (1, 9, 2) and (0, 5, 1) become (1, 9, 2), (0, 5, 1), (0, 5, 3).
        // The sort is stable, so runs equal in all three keep the order in which they were added.
        std::stable_sort(p.runs.begin(), p.runs.end(), [](const ColorRun& a, const ColorRun& b) {
            if (a.marked != b.marked) {
                return a.marked > b.marked;
            }
            if (a.start != b.start) {
                return a.start < b.start;
            }
            return a.length < b.length;
        });
    }
}

// Walks from '.' to '.', tries the pattern around each one, and adds a run for every address it
// accepts. The same address gets the same colours on every line until the table is cleared.
void CLargeFileView::ColorIpAddresses(PreparedLine& p) {
    if (p.selected || m_ipAddressPattern.empty()) {
        return;
    }
    constexpr size_t kMaxScanUnits = 65536;
    // A copy is made only for text above the limit. An empty copy means that the content itself is
    // scanned, and empty content simply never enters the loop.
    const std::u16string bounded =
        p.content.size() > kMaxScanUnits ? p.content.substr(0, kMaxScanUnits) : std::u16string();
    const std::u16string& text = bounded.empty() ? p.content : bounded;
    const char16_t* base = text.c_str();
    const char16_t* end = base + text.size();
    // An address lies within three digits before its first '.' and twelve characters from it:
    // the pattern is tried on that stretch around each '.', so that a long line is walked once
    // rather than once for every address in it.
    constexpr ptrdiff_t kBeforeDot = 3;
    // Twelve is the longest rest of an address counted from its first '.', as in ".168.100.200".
    constexpr ptrdiff_t kFromDot = 12;
    const char16_t* from = base;
    while (from < end) {
        const char16_t* dot = std::char_traits<char16_t>::find(from, size_t(end - from), u'.');
        if (!dot) {
            break;
        }
        const char16_t* stretchEnd = end - dot > kFromDot ? dot + kFromDot : end;
        // The stretch never begins before from, so digits that belong to the previous address are
        // not used a second time.
        if (!m_ipAddressPattern.Match(std::max(from, dot - kBeforeDot), stretchEnd)) {
            from = dot + 1;
            continue;
        }
        const char16_t* first = m_ipAddressPattern.items.front().matchBegin;
        const char16_t* last = m_ipAddressPattern.items.back().matchEnd;
        // A later '.' of the stretch gets a stretch of its own.
        if (first && first > dot) {
            from = dot + 1;
            continue;
        }
        if (!first || !last || last <= first || (last < end && *last >= u'0' && *last <= u'9')) {
            break;
        }
        uint32_t key = 0;
        uint32_t number = 0;
        for (const char16_t* c = first; c < last; ++c) {
            if (*c == u'.') {
                key = (key << 8) + number;
                number = 0;
            } else {
                number = number * 10 + uint32_t(*c - u'0');
            }
        }
        key = (key << 8) + number;
        auto& table = IpColorTable();
        auto it = table.find(key);
        if (it == table.end()) {
            RandomColorPicker& picker = RandomColorPicker::GetInstance();
            const int64_t a = picker.Pick();
            const int64_t b = picker.Pick();
            it = table.emplace(key, std::make_pair(a, b)).first;
        }
        // The remainder keeps any pick inside the palette. The background takes 30 percent of its
        // entry and the text 50 percent, with the rest from the standard colours, so that the
        // address still fits the view's colour scheme.
        const uint32_t backEntry = kIpColorPalette[size_t(it->second.first) % kIpPaletteSize];
        const uint32_t foreEntry = kIpColorPalette[size_t(it->second.second) % kIpPaletteSize];
        p.runs.push_back(MakeColorRun(false, size_t(first - base), size_t(last - first),
                                      MixColor(foreEntry, m_colorRecord.standardFg, 50),
                                      MixColor(backEntry, m_colorRecord.standardBg, 30)));
        from = last;
    }
}

// ---- highlight filter, quick highlight, marks ---------------------------------------------------

void CLargeFileView::SetHighlightFilter(const CIStoredHighlightFilter& filter) {
    m_highlightFilter = filter;
    if (m_recentFile.get()) {
        m_recentFile.setHighlght(filter.get() ? filter.getUID() : u"");
    }
    UpdateColoring();
    if (IsWindow()) {
        InvalidateAll();
    }
}

// An empty name removes the filter. An unknown name, or a missing gallery, leaves the current
// filter and colours as they are. The result is 0 in every case, so a caller cannot tell from it
// whether the name was found.
int32_t CLargeFileView::SelectHighlightFilter(const std::u16string& name) {
    if (name.empty()) {
        m_highlightFilter = CIStoredHighlightFilter();
    } else {
        const CIAppConfig cfg = Config();
        const CIGallery gallery = cfg.get() ? cfg.getGallery() : CIGallery();
        if (!gallery.get()) {
            return 0;
        }
        CIStoredHighlightFilter found;
        for (uint64_t i = 0; i < gallery.getHighlightFilterCount(); ++i) {
            CIStoredHighlightFilter f = gallery.getHighlightFilterAt(i);
            if (f.get() && name == f.getName()) {
                found = f;
                // The first filter with the name wins if several share it.
                break;
            }
        }
        if (!found.get()) {
            return 0;
        }
        m_highlightFilter = found;
    }
    UpdateColoring();
    if (IsWindow()) {
        InvalidateAll();
    }
    return 0;
}

std::u16string CLargeFileView::GetHighlightFilterName() const {
    return m_highlightFilter.get() ? std::u16string(m_highlightFilter.getName()) : std::u16string();
}

void CLargeFileView::SetQuickHighlightString(const std::u16string& text, bool received, bool inlineSelection,
                                             int32_t rangeStart) {
    // The same text again ends here, so nothing is rebuilt and no further broadcast is sent.
    if (text == m_quickHighlightText) {
        return;
    }
    m_quickHighlightText = text;
    m_quickHighlightPending = true;
    const ColorRecord& c = m_colorRecord;
    m_quickHighlightMatcher = ColorMatcher();
    m_quickHighlightMatcher.Prepare(text, ColorMatcher::eText, true);
    m_quickHighlightMatcher.fullLine = true;
    m_quickHighlightMatcher.inlineRun = true;
    m_quickHighlightMatcher.allMatches = true;
    m_quickHighlightMatcher.SetColors(c.quickHighlightBg, c.quickHighlightFg);
    m_quickHighlightRangeMatcher = ColorMatcher();
    // The range is counted in UTF-16 units from rangeStart and is as long as the text.
    m_quickHighlightRangeMatcher.SetRange(rangeStart, int32_t(text.size()));
    m_quickHighlightRangeMatcher.fullLine = true;
    m_quickHighlightRangeMatcher.inlineRun = true;
    m_quickHighlightRangeMatcher.SetColors(c.quickHighlightBg, c.quickHighlightFg);
    m_preparedLine = -1;
    if (IsWindow()) {
        InvalidateAll();
    }
    const CIAppConfig cfg = Config();
    // Text that arrived by broadcast is not sent on, or the views would keep passing it to each
    // other. Without a configuration broadcasting counts as switched on.
    if (!received && (!cfg.get() || cfg.getBroadcastQuickSelects())) {
        // The message carries a pointer into the caller's string, not a copy, so a receiver that
        // wants to keep the text has to copy it.
        SendToMainFrame(BroadcastQuickSelectMessageId(), plat::WParam(inlineSelection ? 1 : 0),
                        plat::PackPointer(text.c_str()));
    }
    // The find of the quick text comes with the view's find handling.
}

// The kind is the index into m_scrollMarkers, and the given ranges replace those of that kind.
// Setting kind 2 when only kind 0 exists makes three entries with an empty one between them.
// Passing no ranges for kind 2 later removes both trailing empty entries and leaves kind 0.
void CLargeFileView::SetMarks(std::vector<ScrollMarkerKind::Range> lines, size_t kind,
                              plat::ColorRef colour) {
    if (m_scrollMarkers.size() <= kind) {
        m_scrollMarkers.resize(kind + 1);
    }
    m_scrollMarkers[kind].colour = colour;
    m_scrollMarkers[kind].ranges = std::move(lines);
    while (!m_scrollMarkers.empty() && m_scrollMarkers.back().ranges.empty()) m_scrollMarkers.pop_back();
    if (IsWindow()) {
        InvalidateAll();
    }
}

}  // namespace vuna
