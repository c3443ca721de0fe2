// Saves a picture of a program's window, taken from outside the program on the X display:
//   screen_grab OUTPUT.png [--title PREFIX] [--timeout SECONDS] [--settle MS] [--screen] [--close]
// Waits until a mapped window whose title starts with PREFIX (default "Vuna - ") exists, lets it
// settle for MS milliseconds (default 1500), then saves that window's area of the screen (with
// --screen the whole screen). With --close the window is then asked to close, as its close
// button asks it. Exit code 0 when the picture was saved, 1 when no such window came
// within the time-out (default 60 s) or the picture could not be taken, 2 on a wrong command line.

#include <xcb/xcb.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    std::string output;
    std::string title = "Vuna - ";
    int timeoutSeconds = 60;
    int settleMs = 1500;
    bool wholeScreen = false;
    bool close = false;
};

struct Area {
    xcb_window_t window = 0;
    int16_t x = 0, y = 0;
    uint16_t width = 0, height = 0;
};

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto reply =
        Own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::string Title(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8) {
    for (const auto& [property, type] :
         {std::pair{netName, utf8}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
        auto reply =
            Own(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               size_t(xcb_get_property_value_length(reply.get())));
    }
    return {};
}

// The first viewable window below parent whose title starts with prefix, in root coordinates.
std::optional<Area> FindWindow(xcb_connection_t* c, xcb_window_t root, xcb_window_t parent,
                               const std::string& prefix, xcb_atom_t netName, xcb_atom_t utf8, int depth) {
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        auto attributes =
            Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if (Title(c, window, netName, utf8).rfind(prefix, 0) == 0) {
            auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
            auto place = Own(xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
            if (geometry && place)
                return Area{window, place->dst_x, place->dst_y, geometry->width, geometry->height};
        }
        if (depth < 4) {
            if (auto found = FindWindow(c, root, window, prefix, netName, utf8, depth + 1)) return found;
        }
    }
    return std::nullopt;
}

// The area as the screen shows it; a null image when the server gives no 24- or 32-bit picture.
QImage Grab(xcb_connection_t* c, const xcb_screen_t* screen, Area area) {
    // Only what lies on the screen can be read.
    const int x0 = std::max<int>(area.x, 0), y0 = std::max<int>(area.y, 0);
    const int x1 = std::min<int>(area.x + area.width, screen->width_in_pixels);
    const int y1 = std::min<int>(area.y + area.height, screen->height_in_pixels);
    if (x1 <= x0 || y1 <= y0 || (screen->root_depth != 24 && screen->root_depth != 32)) return {};
    auto image =
        Own(xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(x0),
                                              int16_t(y0), uint16_t(x1 - x0), uint16_t(y1 - y0), ~0u),
                                nullptr));
    if (!image) return {};
    const int width = x1 - x0, height = y1 - y0;
    const int length = xcb_get_image_data_length(image.get());
    if (length < width * height * 4) return {};
    const QImage view(xcb_get_image_data(image.get()), width, height, length / height, QImage::Format_RGB32);
    return view.copy();
}

// WM_DELETE_WINDOW, which a window manager sends for the close button.
void Close(xcb_connection_t* c, xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // A round trip: the server has handled the event before this client goes away.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--title" && hasValue) {
            options.title = argv[++i];
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutSeconds = std::atoi(argv[++i]);
        } else if (arg == "--settle" && hasValue) {
            options.settleMs = std::atoi(argv[++i]);
        } else if (arg == "--close") {
            options.close = true;
        } else if (arg == "--screen") {
            options.wholeScreen = true;
        } else if (options.output.empty() && !arg.starts_with("--")) {
            options.output = arg;
        } else {
            return false;
        }
    }
    return !options.output.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: screen_grab OUTPUT.png [--title PREFIX] [--timeout SECONDS] [--settle MS] "
                     "[--screen] [--close]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "screen_grab: cannot connect to the X display\n");
        xcb_disconnect(c);
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    std::optional<Area> area;
    while (!(area = FindWindow(c, screen->root, screen->root, options.title, netName, utf8, 0))) {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "screen_grab: no window titled \"%s...\" was shown within %d s\n",
                         options.title.c_str(), options.timeoutSeconds);
            xcb_disconnect(c);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The program paints what it opened a moment after its window shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
    if (auto again = FindWindow(c, screen->root, screen->root, options.title, netName, utf8, 0)) area = again;
    const xcb_window_t window = area->window;
    if (options.wholeScreen) area = Area{window, 0, 0, screen->width_in_pixels, screen->height_in_pixels};
    const QImage picture = Grab(c, screen, *area);
    if (options.close) Close(c, window);
    xcb_disconnect(c);
    if (picture.isNull() || !picture.save(QString::fromStdString(options.output), "PNG")) {
        std::fprintf(stderr, "screen_grab: the picture could not be taken or saved to %s\n",
                     options.output.c_str());
        return 1;
    }
    std::printf("screenshot %s %dx%d\n", options.output.c_str(), picture.width(), picture.height());
    return 0;
}
