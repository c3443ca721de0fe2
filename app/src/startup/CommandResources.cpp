/*
 * Holds the program's accelerator keys and menus as constant tables and registers them with the
 * window layer. BuiltMenu turns a flat list of menu lines into the layer's items: it marks where
 * each level ends and adds the key text to captions. For the main menu that text comes from the
 * accelerator table, so a changed key shows in the menu by itself. The built menus are function
 * statics because their items point to texts that the menu object owns.
 */
#include "app/CommandResources.h"

#include <deque>
#include <vector>

#include "platform/core/Keys.h"
#include "platform/windows/Menu.h"
#include "platform/core/MenuConstants.h"

namespace vuna {
namespace {

using plat::Accel;
using plat::FALT;
using plat::FCONTROL;
using plat::FSHIFT;
using plat::FVIRTKEY;

// ---- Accelerator table 128, in the order that decides which key a caption names ----------------

constexpr uint8_t V = FVIRTKEY;
// Like V, each combination here contains FVIRTKEY, so the key of a table entry is a virtual-key
// code and not a character. V on its own means the key without Ctrl, Alt or Shift.
constexpr uint8_t C = FVIRTKEY | FCONTROL;
constexpr uint8_t S = FVIRTKEY | FSHIFT;
constexpr uint8_t A = FVIRTKEY | FALT;
constexpr uint8_t CS = FVIRTKEY | FCONTROL | FSHIFT;
constexpr uint8_t CA = FVIRTKEY | FCONTROL | FALT;
constexpr uint8_t AS = FVIRTKEY | FALT | FSHIFT;

// Function keys have consecutive codes, so F(3) is VK_F1 + 2. The number counts from 1.
constexpr uint16_t F(int n) { return uint16_t(plat::VK_F1 + n - 1); }
// The virtual-key codes of letters and digits equal their ASCII codes in upper case, so the
// argument must be a capital letter; a small one would name a different key.
constexpr uint16_t K(char c) { return uint16_t(c); }

// Each entry is modifiers, key and command id. A command may have several keys, and the first one
// is what the main menu shows: 32975 is bound to F5, Ctrl+F5 and Shift+F5 and shows F5, and 57634
// shows Ctrl+C rather than Ctrl+Insert. Moving entries of the same command therefore changes
// captions, though not which keys work.
constexpr Accel kAccelerators[] = {
    {C, F(7), 32795},
    {A, K('N'), 32796},
    {C, K('G'), 32797},
    {C, K('F'), 32799},
    {V, F(3), 32800},
    {S, F(3), 32801},
    {C, K('I'), 32803},
    {C, F(2), 32811},
    {V, F(2), 32812},
    {S, F(2), 32814},
    {CS, F(2), 32815},
    {C, K('R'), 32825},
    {C, K('K'), 32826},
    {S, uint16_t(plat::VK_DELETE), 32826},
    {V, uint16_t(plat::VK_ESCAPE), 32838},
    {C, K('Z'), 32845},
    {CS, K('G'), 32852},
    {CS, K('I'), 32855},
    {CS, K('C'), 32857},
    {CS, F(3), 32860},
    {CA, K('E'), 32868},
    {C, K('B'), 32874},
    {AS, K('F'), 32876},
    {CS, K('B'), 32877},
    {C, K('Y'), 32883},
    {CS, K('Y'), 32885},
    {C, K('W'), 32891},
    {C, uint16_t(plat::VK_DELETE), 32892},
    {CS, uint16_t(plat::VK_DELETE), 32894},
    {A, K('U'), 32896},
    {A, K('A'), 32897},
    {A, K('R'), 32932},
    {CS, K('R'), 32934},
    {A, F(3), 32935},
    {C, K('Q'), 32942},
    {CS, K('Q'), 32943},
    {A, K('D'), 32949},
    {C, K('D'), 32950},
    {CS, K('A'), 32953},
    {V, K('D'), 32954},
    {S, K('D'), 32957},
    {CA, uint16_t(plat::VK_END), 32958},
    {V, K('C'), 32959},
    {CS, K('D'), 32968},
    {C, K('M'), 32971},
    {CS, F(4), 32972},
    {C, K('U'), 32973},
    {V, F(5), 32975},
    {C, F(5), 32975},
    {S, F(5), 32975},
    {C, uint16_t(plat::VK_ADD), 32982},
    {CS, K('M'), 32986},
    {C, F(3), 32987},
    {A, K('1'), 32991},
    {A, K('2'), 32990},
    {A, K('3'), 32992},
    {A, K('4'), 32993},
    {A, K('5'), 32996},
    {A, K('6'), 32997},
    {A, K('7'), 33181},
    {A, K('8'), 33182},
    {C, K('H'), 33037},
    {C, uint16_t(plat::VK_LEFT), 33040},
    {C, uint16_t(plat::VK_RIGHT), 33041},
    {CS, K('F'), 33055},
    {AS, K('T'), 33077},
    {V, K('W'), 33080},
    {CS, K('E'), 33082},
    {AS, K('O'), 33084},
    {CS, uint16_t(plat::VK_ADD), 33109},
    {V, K('M'), 33166},
    {A, uint16_t(plat::VK_RETURN), 33179},
    {A, K('I'), 33221},
    {AS, K('C'), 33222},
    {CA, K('F'), 33252},
    {V, uint16_t(plat::VK_TAB), 33258},
    {S, uint16_t(plat::VK_TAB), 33259},
    {C, K('O'), 57601},
    {C, F(4), 57602},
    {C, K('S'), 57603},
    {C, K('C'), 57634},
    {C, uint16_t(plat::VK_INSERT), 57634},
    {C, K('X'), 57635},
    {V, F(1), 57670},
    // Bound without a handler: the keys are taken, so they do nothing in the frame's children.
    {C, K('N'), 57600},
    {C, K('P'), 57607},
    {C, K('V'), 57637},
    {S, uint16_t(plat::VK_INSERT), 57637},
    {A, uint16_t(plat::VK_BACK), 57643},
    {V, F(6), 57680},
    {S, F(6), 57681},
};

// ---- Menus: one line per entry; the builder closes each popup's last item -----------------------

enum class Kind : uint8_t { Item, Popup, End, Separator };

// keyText null: the key of the accelerator table, if any; "" for none.
struct MenuLine {
    // Decides which of the other fields count: End and Separator use none of them, Popup only the
    // caption.
    Kind kind;
    // The command id of an Item. An Item with id 0 is built grayed, which is how kEmpty becomes a
    // placeholder that cannot be chosen.
    uint32_t id;
    // Null for End and Separator; an Item must have one, since BuiltMenu makes a string from it.
    const char16_t* caption;
    // Text given here is only shown and binds no key: the line for 57632 displays Delete, while
    // kAccelerators has no entry for that command.
    const char16_t* keyText;
};

// Leaves keyText null, which allows the lookup in kAccelerators when the menu is built with key
// texts.
constexpr MenuLine Item(uint32_t id, const char16_t* caption) { return {Kind::Item, id, caption, nullptr}; }
// For lines whose key text must not come from the table. 32943 shows "Delete / Ctrl+Shift+Q" where
// the table alone would give "Ctrl+Shift+Q", and an empty text, as for 33222, shows no key.
constexpr MenuLine Keyed(uint32_t id, const char16_t* caption, const char16_t* key) {
    return {Kind::Item, id, caption, key};
}
// Opens a level: the lines up to the matching End are its children, and popups may be nested.
constexpr MenuLine Popup(const char16_t* caption) { return {Kind::Popup, 0, caption, u""}; }
// Closes the innermost open popup. It produces no item of its own, only the end mark on the last
// item before it at that level.
constexpr MenuLine End{Kind::End, 0, nullptr, u""};
constexpr MenuLine Sep{Kind::Separator, 0, nullptr, u""};

// The popups of the menu bar stand side by side at the top level, which needs no End of its own. A
// missing End would pull the following popups into the one before. The same id may stand in
// several places, as 32826 does under Edit and Selection; both show the same key because the
// lookup goes by id.
constexpr MenuLine kMainMenu[] = {
    Popup(u"&File"),
    Item(57601, u"&Open..."),
    Item(32973, u"Open from &URL..."),
    Keyed(33222, u"Open clipboard content", u""),
    Item(57602, u"&Close"),
    Item(32972, u"Close a&ll"),
    Sep,
    Popup(u"Recent &files"),
    Item(32941, u"(empty)"),
    End,
    Popup(u"Fa&vorite files"),
    Item(33015, u"(empty)"),
    End,
    Popup(u"Favorite s&ets"),
    Item(33015, u"(empty)"),
    End,
    Sep,
    Popup(u"Sessio&ns"),
    Keyed(33116, u"&Open...", u"Ctrl+Shift+O"),
    Keyed(33146, u"New...", u"Ctrl+N"),
    Item(33124, u"&Edit..."),
    Item(33147, u"Edit current session"),
    Sep,
    Item(33126, u"(empty)"),
    End,
    Sep,
    Item(32869, u"File path to clipboard"),
    Item(32868, u"Open file location"),
    Item(33082, u"Open in editor"),
    Sep,
    Item(57603, u"&Save"),
    Item(57604, u"Save &as..."),
    Item(57611, u"Save &copy as..."),
    Item(32882, u"Save selection as...."),
    Item(33033, u"Delete file on close"),
    Sep,
    Item(57665, u"E&xit"),
    End,
    Popup(u"&Edit"),
    Item(57634, u"&Copy"),
    Item(32857, u"Copy (&add)"),
    Sep,
    Item(32825, u"Filter content..."),
    Item(32934, u"Toggle recently used filter"),
    Item(32942, u"Quick filter"),
    Keyed(32943, u"Quick filter remove", u"Delete / Ctrl+Shift+Q"),
    Item(32932, u"Stop filtering"),
    Sep,
    Item(32826, u"Keep selection only"),
    Keyed(57632, u"Remove selection", u"Delete"),
    Sep,
    Item(32874, u"Back to original file"),
    Sep,
    Item(33079, u"Split file..."),
    Item(32888, u"Append &more file(s)..."),
    Sep,
    Item(33042, u"Eliminate null-bytes"),
    End,
    Popup(u"&View"),
    Item(32797, u"Goto line..."),
    Item(32852, u"Goto offset..."),
    Sep,
    Keyed(32939, u"Follow tail", u"Ctrl+End"),
    Keyed(32958, u"Follow tail (all)", u"Alt+End"),
    Sep,
    Item(32803, u"Highlight settings..."),
    Item(32953, u"Aliases..."),
    Item(32855, u"Triggers active"),
    Sep,
    Item(32892, u"Clear"),
    Item(32894, u"Reset"),
    Sep,
    Item(32950, u"Duplicate view"),
    Sep,
    Item(33037, u"View as Hex dump"),
    Popup(u"Encoding"),
    Item(32909, u"(empty)"),
    End,
    Sep,
    Item(33077, u"Set time offset ..."),
    Item(32954, u"Set delta time base"),
    Item(33080, u"Stop watch mode"),
    Item(32957, u"Clear delta time base"),
    Sep,
    Item(32883, u"Synchronize views"),
    Item(32885, u"Synchronize views always"),
    Sep,
    Item(32975, u"Reload"),
    End,
    Popup(u"F&ind"),
    Item(32799, u"Find..."),
    Item(33055, u"Find in files..."),
    Item(32935, u"Repeat last find"),
    Sep,
    Item(32968, u"Find delta times"),
    Sep,
    Item(32800, u"Goto next match"),
    Item(32801, u"Goto previous match"),
    Sep,
    Item(32876, u"Stop find"),
    Item(32860, u"Clear find results"),
    Sep,
    Item(32877, u"Add find matches to bookmarks"),
    Item(32983, u"Add find matches to snippet view"),
    Sep,
    Item(32878, u"Select all matching lines"),
    Item(32879, u"Select matches and context..."),
    Sep,
    Item(32959, u"Count quick selection"),
    Sep,
    Keyed(33252, u"Find files....", u"Atl+Ctrl+F"),
    End,
    Popup(u"&Bookmarks"),
    Item(32811, u"Toggle bookmark"),
    Sep,
    Item(32812, u"Goto next bookmark"),
    Item(32814, u"Goto previous bookmark"),
    Keyed(33008, u"Add bookmarks to snippets view", u"Alt+Shift+F2"),
    Sep,
    Item(32815, u"Clear all bookmarks"),
    Item(32877, u"Add find matches to bookmarks"),
    End,
    Popup(u"&Selection"),
    Keyed(32837, u"Select line", u"Space"),
    Keyed(32842, u"Select all", u"Ctrl+A"),
    Keyed(32839, u"Invert selection", u"Ctrl+Shift+I"),
    Keyed(32838, u"Clear", u"Escape"),
    Sep,
    Keyed(33109, u"Add to global snippets", u"Ctrl+Shift++"),
    Keyed(32982, u"Add to snippet view", u"Ctrl++"),
    Item(32985, u"Clear snippets"),
    Sep,
    Item(32826, u"Keep selection only"),
    Keyed(57632, u"Remove selection", u"Delete"),
    Sep,
    Item(32840, u"Goto selection start"),
    Item(32841, u"Goto selection end"),
    Sep,
    Item(32845, u"Restore previous"),
    End,
    Popup(u"&Macro"),
    Item(32971, u"Macros..."),
    Item(32986, u"Repeat last macro"),
    Item(33166, u"Start from keyboard input..."),
    Item(33004, u"Stop running macro"),
    End,
    Popup(u"&Windows"),
    Item(32991, u"All in single tab"),
    Item(32990, u"Align as grid"),
    Item(32992, u"Align as vertical tiles"),
    Item(32993, u"Align as horizontal tiles"),
    Sep,
    Item(32996, u"Align one left and grid"),
    Item(32997, u"Align one top and grid"),
    Item(33181, u"Align one left and tabbed right"),
    Item(33182, u"Align one top and tabbed bottom"),
    Sep,
    Item(33041, u"Rotate right"),
    Item(33040, u"Rotate left"),
    Popup(u"Output windows"),
    Item(33065, u"&1 Find"),
    Item(33066, u"&2 Find in files"),
    Item(33067, u"&3 Macro"),
    Item(33068, u"&4 Output"),
    End,
    Sep,
    Item(32891, u"Windows..."),
    End,
    Popup(u"Se&ttings"),
    Item(32796, u"Show line numbers"),
    Item(32949, u"Show delta times"),
    Item(33221, u"IP-Highlighting"),
    Sep,
    Item(32795, u"Preferences..."),
    Item(33165, u"Export..."),
    Item(33164, u"Import..."),
    Sep,
    Item(33246, u"Load shared settings"),
    Item(33247, u"Send shared settings"),
    Sep,
    Popup(u"Quick selections"),
    Item(33150, u"Select in all views"),
    Item(33151, u"Start immediate find"),
    Item(33153, u"Find in all views"),
    Sep,
    Item(33152, u"Extended double click selection"),
    End,
    Sep,
    Item(32875, u"&Always on top"),
    Item(59393, u"&Status Bar"),
    Item(33179, u"Show tabs"),
    End,
    Popup(u"&Help"),
    Item(57670, u"Help"),
    Sep,
    Item(32940, u"&What's new..."),
    Item(32974, u"Update to latest version..."),
    Sep,
    Item(33081, u"Create portable package..."),
    Sep,
    Item(57664, u"&About Vuna"),
    End,
};

// The context menus in the order their users address them by position. The items of a menu whose
// user is not built yet wait behind a disabled placeholder.
constexpr MenuLine kEmpty{Kind::Item, 0, u"(empty)", u""};
// One outer popup encloses all context menus, so their positions count inside it: View is 0, File
// 1, System traces 2, Macro 3. A new menu goes before the last End, where it shifts none of the
// others. Separators count as positions too: in the File menu the entries from Close to the
// separator above Encoding take 0 to 30, which puts Encoding at 31. Adding or removing a line
// above it would break that.
constexpr MenuLine kContextMenus[] = {
    Popup(u"ContextMenus"),
    Popup(u"View"),
    kEmpty,
    End,
    // The tab's menu of a view; "Encoding" stays at position 31.
    Popup(u"File"),
    Item(57602, u"Close"),
    Item(32865, u"Close all but this"),
    Item(32988, u"Close and delete"),
    Sep,
    Item(32950, u"Duplicate view"),
    Item(32868, u"Open file location"),
    Item(32869, u"File path to clipboard"),
    Sep,
    Item(57603, u"&Save"),
    Item(32874, u"Back to original file"),
    Item(32882, u"Save selection as...."),
    Sep,
    Item(32942, u"Quick filter"),
    Item(32943, u"Quick filter remove"),
    Item(32959, u"Count quick selection"),
    Item(32946, u"Add to highlight settings.."),
    Item(32969, u"Add to filter settings.."),
    Item(33078, u"Add to aliases..."),
    Sep,
    Item(32826, u"Keep selection only"),
    Item(57632, u"Remove selection"),
    Item(32982, u"Add selection to snippet view"),
    Item(33109, u"Add selection to global snippets"),
    Item(33008, u"Add bookmarks to snippets view"),
    Item(32983, u"Add find matches to snippet view"),
    Item(32985, u"Clear snippets"),
    Sep,
    Item(32871, u"Split threads"),
    Item(32872, u"Split threads in selection"),
    Item(33034, u"Split this thread"),
    Sep,
    Popup(u"Encoding"),
    Item(32909, u"(empty)"),
    End,
    Sep,
    Item(32954, u"Set delta time base"),
    Item(32957, u"Clear delta time base"),
    Item(32883, u"Synchronize views"),
    Item(32885, u"Synchronize views always"),
    Sep,
    Item(33258, u"Next split file"),
    Item(33259, u"Previous split file"),
    End,
    Popup(u"System traces"),
    kEmpty,
    End,
    Popup(u"Macro"),
    Item(33000, u"Execute (= double click)"),
    Item(33001, u"Assign key..."),
    Item(33002, u"Edit..."),
    End,
    Popup(u"Tray"),
    Item(33004, u"Stop running macro"),
    Item(32875, u"&Always on top"),
    Sep,
    Item(33005, u"Exit"),
    End,
    Popup(u"IDContainer"),
    kEmpty,
    End,
    Popup(u"OutputView"),
    Item(kOutputMenuClear, u"Clear"),
    Item(kOutputMenuCopy, u"Copy"),
    Item(kOutputMenuCopySelection, u"Copy selection"),
    Item(kOutputMenuCopySelectionContent, u"Copy selection (content only)"),
    Item(kOutputMenuSave, u"Save..."),
    Item(kOutputMenuSaveSelection, u"Save selection..."),
    End,
    Popup(u"Graphics"),
    kEmpty,
    End,
    Popup(u"Settings list"),
    Item(33074, u"Reset all colors to defaults"),
    Item(33075, u"Exchange all colors: back <--> fore"),
    Sep,
    Keyed(33111, u"Duplicate entry", u"Ctrl+D"),
    Item(33249, u"Register as config master"),
    Item(33250, u"Create new slave ID"),
    End,
    Popup(u"Menu for tooltips"),
    kEmpty,
    End,
    Popup(u"ListMenu"),
    Item(33155, u"Insert new"),
    Item(33156, u"Add copy"),
    Item(33157, u"Delete"),
    End,
    Popup(u"HighlighColorMenu"),
    Item(33177, u"Swap colors"),
    Item(33178, u"Swap all colors"),
    End,
    Popup(u"RemoveEntry"),
    Item(33215, u"Remove from list"),
    End,
    Popup(u"FfileFind"),
    Item(57601, u"Open"),
    Item(33257, u"Edit"),
    Sep,
    Item(32868, u"Open file location"),
    Item(32869, u"File path to clipboard"),
    Sep,
    Item(33209, u"Delete..."),
    End,
    End,
};

// The first item is a placeholder that the filler removes.
constexpr MenuLine kChoiceMenu[] = {
    Popup(u"Context"),
    kEmpty,
    End,
};

// A linear search in table order, which is what makes the order of kAccelerators matter. It
// compares only the command id.
const Accel* FirstKey(uint32_t id) {
    for (const Accel& a : kAccelerators)
        if (a.cmd == id) return &a;
    // A command without a key; its caption then stays without key text.
    return nullptr;
}

// A menu as the window layer reads it, with texts that live as long as the program.
class BuiltMenu {
public:
    // Makes one pass over the lines. Popup A, Item x, End, Popup B, Item y, End become the four
    // items A, x, B, y, and x, y and B get MF_END as the last of their levels. Each End needs its
    // Popup: one too many would take away the top level and leave lastAtLevel empty for the lines
    // after it.
    BuiltMenu(std::span<const MenuLine> lines, bool keyTexts) {
        // A stack with one entry for each open level, holding the index of the newest item there.
        // It starts with the top level, which no line opens. Indexes stay right when m_items
        // grows, which pointers to the items would not.
        std::vector<size_t> lastAtLevel{kNone};
        for (const MenuLine& line : lines) {
            if (line.kind == Kind::End) {
                // Only now is it certain that no further item follows at this level, so the mark
                // is set afterwards and not when the item is added.
                Close(lastAtLevel.back());
                // The parent's level is on top again, and its newest item is the popup just closed
                // until a sibling follows.
                lastAtLevel.pop_back();
                continue;
            }
            // The size before push_back is the index the new item will get. This has to come
            // before the switch: a Popup pushes the level of its children there, and the index
            // would land in the wrong level.
            lastAtLevel.back() = m_items.size();
            plat::MenuTableItem item;
            switch (line.kind) {
                case Kind::Separator:
                    item = {plat::MF_SEPARATOR, 0, nullptr};
                    break;
                case Kind::Popup:
                    item = {plat::MF_POPUP, 0, line.caption};
                    // Nothing is in the new popup yet; an End straight after it then marks
                    // nothing.
                    lastAtLevel.push_back(kNone);
                    break;
                case Kind::Item:
                // End has already been handled before the switch; the label is here so that every
                // kind has a case.
                case Kind::End: {
                    std::u16string text = line.caption;
                    std::u16string key;
                    // A text in the line wins over the table, even an empty one; only null leads
                    // to the lookup.
                    if (line.keyText) {
                        key = line.keyText;
                    } else if (const Accel* a = keyTexts ? FirstKey(line.id) : nullptr) {
                        key = MenuKeyText(*a);
                    }
                    // The tab separates the caption from the key: 57601 becomes "&Open...", a tab
                    // and "Ctrl+O".
                    if (!key.empty()) text += u'\t' + key;
                    const uint32_t flags = line.id == 0 ? plat::MF_GRAYED : 0u;
                    // The pointer is taken from the string after it has moved into m_texts. The
                    // local text ends with this block, and a pointer into it would dangle.
                    item = {flags, line.id, m_texts.emplace_back(std::move(text)).c_str()};
                    break;
                }
            }
            m_items.push_back(item);
        }
        // The top level has no End line, so its last item is marked here. For an empty list this
        // does nothing.
        Close(lastAtLevel.back());
    }

    // The items hold pointers into m_texts, so the table can be used only while this object lives.
    plat::MenuTable Table() const { return m_items; }

private:
    // Stands for a level that has no item yet; no real index reaches this value.
    static constexpr size_t kNone = size_t(-1);
    void Close(size_t at) {
        // Added to the flags already there, since the last item may also be a popup or grayed.
        if (at != kNone) m_items[at].flags |= plat::MF_END;
    }

    std::deque<std::u16string> m_texts;  // a deque keeps the texts where they are
    std::vector<plat::MenuTableItem> m_items;
};

// Gives the names the menus show for the common keys and leaves the rest to the platform's own
// naming.
std::u16string KeyName(uint16_t vk) {
    // For these keys the code is the character itself, so 'N' yields "N".
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::u16string(1, char16_t(vk));
    // Covers F1 to F24, the whole range of function keys, so the number has at most two digits.
    if (vk >= plat::VK_F1 && vk < plat::VK_F1 + 24) {
        std::u16string name = u"F";
        const int n = vk - plat::VK_F1 + 1;
        // The tens digit is written only from F10 on: for F12 n is 12 and gives 1 and then 2,
        // while F5 gives just 5.
        if (n >= 10) name += char16_t(u'0' + n / 10);
        name += char16_t(u'0' + n % 10);
        return name;
    }
    switch (vk) {
        case plat::VK_DELETE:
            return u"Delete";
        case plat::VK_INSERT:
            return u"Insert";
        case plat::VK_ESCAPE:
            return u"Esc";
        case plat::VK_END:
            return u"End";
        case plat::VK_LEFT:
            return u"Left";
        case plat::VK_RIGHT:
            return u"Right";
        case plat::VK_RETURN:
            return u"Enter";
        case plat::VK_TAB:
            return u"Tab";
        case plat::VK_BACK:
            return u"Backspace";
        case plat::VK_ADD:
            // Names the plus key of the number pad. The two main menu lines whose commands use it
            // carry their own text, so there "Ctrl++" appears instead.
            return u"Num +";
        default:
            return plat::VirtualKeyName(vk);
    }
}

}  // namespace

// The modifiers come in the fixed order Ctrl, Alt, Shift, whatever the order of the flags: Alt,
// Shift and F give "Alt+Shift+F".
std::u16string MenuKeyText(const Accel& accel) {
    std::u16string text;
    if (accel.fVirt & FCONTROL) text += u"Ctrl+";
    if (accel.fVirt & FALT) text += u"Alt+";
    if (accel.fVirt & FSHIFT) text += u"Shift+";
    // Without FVIRTKEY the key field holds a character, which is shown as it is and must not be
    // looked up as a key code.
    text += (accel.fVirt & FVIRTKEY) ? KeyName(accel.key) : std::u16string(1, char16_t(accel.key));
    return text;
}

plat::MenuTable MainMenuTable() {
    // Built at the first call and kept until the program ends, so later calls return the same
    // items. True asks for the keys from the accelerator table.
    static const BuiltMenu menu(kMainMenu, true);
    return menu.Table();
}

plat::MenuTable ContextMenusTable() {
    // False leaves the keys out, so only a line with a text of its own shows one, such as
    // "Duplicate entry" with Ctrl+D.
    static const BuiltMenu menu(kContextMenus, false);
    return menu.Table();
}

plat::MenuTable ChoiceMenuTable() {
    static const BuiltMenu menu(kChoiceMenu, false);
    return menu.Table();
}

// A view of the constant table itself, valid for the whole run and in the same order that FirstKey
// searches.
std::span<const Accel> MainAccelerators() { return kAccelerators; }

// The first call also builds the three menus. The accelerators need no building and are registered
// straight from the constant array, so the bound keys and the ones in the captions come from one
// source.
void RegisterCommandResources() {
    plat::RegisterMenuTable(kMainMenuId, MainMenuTable());
    plat::RegisterMenuTable(kContextMenusId, ContextMenusTable());
    plat::RegisterMenuTable(kChoiceMenuId, ChoiceMenuTable());
    plat::RegisterAcceleratorTable(kMainAcceleratorsId, kAccelerators);
}

}  // namespace vuna
