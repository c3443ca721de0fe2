#pragma once

#include <cstdint>
#include <span>

namespace plat {

// The shapes the layer draws itself: for the pictures no theme icon fits, and for every picture
// when the desktop has no icon theme at all.
enum class IconShape : uint8_t {
    AppLogo,
    Document,
    Folder,
    FolderOpen,
    Save,
    Print,
    Copy,
    Cut,
    Paste,
    Eraser,
    Cross,
    Minus,
    Plus,
    Undo,
    Redo,
    Refresh,
    Magnifier,
    Funnel,
    Bookmark,
    Star,
    Play,
    PlayAll,
    Stop,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Chevron,
    Highlight,
    Question,
    Info,
    Warning,
    Error,
    Check,
    BoxChecked,
    BoxMixed,
    BoxEmpty,
    Clock,
    Gear,
    Run,
    Columns,
    Rows,
    Grid,
    Tab,
    Chart,
    Bars,
    Lines,
    Link,
    Tag,
    Pen,
    Server,
    Bell,
    Bin,
    Palette,
    Key,
    Exit,
    DotGreen,
    DotRed,
    Ring,
    Frame,
};

// How a row's picture looks: as it is, or greyed as a disabled command shows it.
enum class IconLook : uint8_t { Normal, Disabled };

// One picture of the program: its resource id, the freedesktop name asked of the icon theme
// (empty where no theme icon fits and the layer always draws it), what it stands for, and the
// shape the layer draws when the theme has no such icon.
struct IconThemeRow {
    uint32_t id;
    const char* themeName;
    const char16_t* meaning;
    IconShape shape;
    IconLook look = IconLook::Normal;
};

// Every row by ascending id.
std::span<const IconThemeRow> GetIconThemeTable();
// The row of an id; null for an id without a picture.
const IconThemeRow* FindIconThemeRow(uint32_t id);
// The name of a shape, for the galleries.
const char* IconShapeName(IconShape shape);

}  // namespace plat
