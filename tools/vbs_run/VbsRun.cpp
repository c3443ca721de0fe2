// Runs VBScript files through the script host the way the macro engine loads them, with an
// "Application" of the driver's own, and prints what the host sees: errors, message boxes, the
// procedure catalogue and results of calls.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <vector>

#include <clocale>

#include "DriverApplication.h"
#include "ViewSession.h"
#include "automation/ComTables.h"
#include "automation/ScriptErrorList.h"
#include "automation/ScriptHost.h"
#include "orvik/Format.h"
#include "orvik/TextConvert.h"
#include "platform/automation/SafeArray.h"
#include "platform/vbscript/ScriptEngine.h"
#include "platform/vbscript/Value.h"

namespace {

using namespace plat::aut;

// One script and its place in a line numbering that runs on through all files; startLine is the
// number of its first line.
struct ScriptFile {
    std::string path;
    std::u16string text;
    int32_t startLine = 1;
};

std::u16string Decode(const std::string& bytes) {
    auto wide = [&](size_t from, bool bigEndian) {
        std::u16string out;
        // Takes whole pairs only, so an odd last byte is dropped. The bytes 41 00 give U+0041 in
        // little-endian order. The unsigned casts keep bytes from 0x80 up from spreading their
        // sign into the other half.
        for (size_t k = from; k + 1 < bytes.size(); k += 2) {
            const auto a = static_cast<unsigned char>(bytes[k]);
            const auto b = static_cast<unsigned char>(bytes[k + 1]);
            out.push_back(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
        return out;
    };
    // Must come first, as the test of bytes[0] below needs a byte. A byte order mark decides the
    // encoding and is left out of the text.
    if (bytes.empty()) return {};
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Orvik::fromUtf8(std::string_view(bytes).substr(3));
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) return wide(2, true);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) return wide(2, false);
    if (bytes[0] == '\0') return wide(0, false);
    return Orvik::fromUtf8(bytes);
}

std::string Narrow(std::u16string_view text) { return Orvik::toUtf8(text); }

// Renders a call's result for the output. Strings are quoted, so the text "1" can be told from the
// number 1.
std::string Format(const Variant& v) {
    switch (v.Type()) {
        case VT_EMPTY:
            return "Empty";
        case VT_NULL:
            return "Null";
        case VT_BOOL:
            return v.BoolValue() ? "True" : "False";
        case VT_I2:
        case VT_I4:
        case VT_I8:
        case VT_UI2:
        case VT_UI4:
            return std::to_string(v.IntValue());
        case VT_R4:
        case VT_R8:
            // Fifteen digits print 0.1 as 0.1, where seventeen would show 0.10000000000000001.
            return Orvik::format("%.15g", v.RealValue());
        case VT_DATE:
            return Narrow(plat::vbs::FormatDate(v.RealValue()));
        case VT_BSTR: {
            std::string out(1, '"');
            out.append(Narrow(v.Text())).push_back('"');
            return out;
        }
        case VT_DISPATCH: {
            // An object variable may be empty, so this is tested before the table is read.
            if (!v.Object()) return "Nothing";
            std::string out = "Object ";
            out.append(Narrow(v.Object()->Table().interfaceName));
            return out;
        }
        default:
            break;
    }
    // An array's type carries the array flag on top of its element type, so it matches none of the
    // cases above. Only the bounds are printed: an array from 0 to 3 gives Array(0 To 3).
    if (v.IsArray()) {
        const SafeArray* a = v.ArrayValue();
        if (!a) return "Array()";
        std::string out = "Array(";
        for (uint32_t dim = 0; dim < a->Dimensions(); ++dim) {
            if (dim) out += ", ";
            out.append(std::to_string(a->LowerBound(dim)))
                .append(" To ")
                .append(std::to_string(a->UpperBound(dim)));
        }
        return out + ")";
    }
    // Any other type shows its number, so a currency value gives VarType 6.
    std::string out = "VarType ";
    out.append(std::to_string(v.Type()));
    return out;
}

// The host's boxes: each printed, answered from --answer in turn, then with OK or the default text.
class PrintingUi : public vuna::ScriptHostUi {
public:
    explicit PrintingUi(std::vector<std::string> answers) : m_answers(std::move(answers)) {}

    // Names must match exactly, capitals included. A name not in the table still uses up its
    // answer and counts as OK, just as having no answer left does. The buttons asked for are not
    // checked.
    int32_t MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t) override {
        print(text, caption);
        struct Button {
            const char* name;
            int32_t id;
        };
        static constexpr Button kButtons[] = {{"OK", 1},     {"Cancel", 2}, {"Abort", 3}, {"Retry", 4},
                                              {"Ignore", 5}, {"Yes", 6},    {"No", 7}};
        const std::string answer = take();
        for (const Button& b : kButtons) {
            if (answer == b.name) return b.id;
        }
        return 1;
    }
    std::u16string InputBox(std::u16string_view prompt, std::u16string_view title,
                            std::u16string_view defaultText) override {
        print(prompt, title);
        // Tested here because take() gives an empty string both for an empty answer and for none
        // left. An answer given as "" thus returns empty text, not the default.
        if (m_next >= m_answers.size()) return std::u16string(defaultText);
        return Orvik::fromUtf8(take());
    }

private:
    static void print(std::u16string_view text, std::u16string_view caption) {
        std::printf("msgbox [%s] %s\n", Narrow(caption).c_str(), Narrow(text).c_str());
    }
    // Message and input boxes draw on the same list, so answers must be given in the order in
    // which the boxes appear.
    std::string take() { return m_next < m_answers.size() ? m_answers[m_next++] : std::string(); }

    std::vector<std::string> m_answers;
    size_t m_next = 0;
};

// Prints the errors the host recorded since the last call; gives how many.
int PrintNewErrors() {
    // Remembers across calls how far the list has been printed. It relies on the list only
    // growing, so the list has to be cleared before the first call, as main does.
    static int32_t printed = 0;
    const vuna::ScriptErrorList& list = vuna::ScriptErrorList::Instance();
    int count = 0;
    for (; printed < list.Count(); ++printed, ++count) {
        const vuna::ScriptError& e = list.Errors()[size_t(printed)];
        std::printf("error %d:%d [%s] %s\n", e.Line, e.Column, Narrow(e.Source).c_str(),
                    Narrow(e.Description).c_str());
    }
    return count;
}

// Returns the exit status, so main can leave with it directly.
int Usage() {
    std::fprintf(stderr,
                 "usage: vbs_run [--procedures] [--call NAME]... [--stop-after MS] [--answer VALUE]... "
                 "[--view LOG [--shot PNG]] "
                 "FILE...\n");
    return 2;
}

}  // namespace

// Reads the options, loads all files, sets up the host, adds the scripts, then lists procedures
// and makes the calls. The exit status is 0 without errors, 1 when a script, a call or the shot
// failed, and 2 when the run could not be set up.
int main(int argc, char** argv) {
    bool procedures = false;
    long stopAfter = -1;
    std::vector<std::string> calls;
    std::vector<std::string> answers;
    std::vector<ScriptFile> files;
    std::string viewFile, shot;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--procedures") {
            procedures = true;
        } else if (arg == "--call" && k + 1 < argc) {
            calls.emplace_back(argv[++k]);
        } else if (arg == "--answer" && k + 1 < argc) {
            answers.emplace_back(argv[++k]);
        } else if (arg == "--stop-after" && k + 1 < argc) {
            char* end = nullptr;
            stopAfter = std::strtol(argv[++k], &end, 10);
            // Text left after the number, as in 10x, is refused.
            if (*end || stopAfter < 0) return Usage();
        } else if (arg == "--view" && k + 1 < argc) {
            viewFile = argv[++k];
        } else if (arg == "--shot" && k + 1 < argc) {
            shot = argv[++k];
        } else if (arg.rfind("--", 0) == 0) {
            // Reached by an unknown option, and also by a known one standing last without its
            // value.
            return Usage();
        } else {
            files.push_back({arg, {}, 1});
        }
    }
    // A shot needs a view to be taken from.
    if (files.empty() || (!shot.empty() && viewFile.empty())) return Usage();

    int32_t nextLine = 1;
    for (ScriptFile& file : files) {
        // Binary mode keeps line ends and UTF-16 bytes as they are for Decode.
        std::ifstream in(file.path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "vbs_run: cannot open %s\n", file.path.c_str());
            return 2;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        file.text = Decode(bytes) + u"\r\n";
        file.startLine = nextLine;
        int32_t feeds = 0;
        for (char16_t c : file.text) feeds += c == u'\n' ? 1 : 0;
        nextLine += feeds;
    }

    // As the program does once its application object exists: the scripts' numbers and dates
    // must not follow the environment's locale.
    std::setlocale(LC_ALL, "");
    // Declared before the host, so it is destroyed after it; the host is given objects that come
    // from the session.
    std::unique_ptr<vbsrun::ViewSession> session;
    if (!viewFile.empty()) {
        session = std::make_unique<vbsrun::ViewSession>(argc, argv, viewFile);
        if (!session->Ok()) {
            std::fprintf(stderr, "vbs_run: cannot open the view of %s\n", viewFile.c_str());
            return 2;
        }
    }
    vuna::RegisterAutomationClasses();
    // Matches the counter in PrintNewErrors, which starts at 0.
    vuna::ScriptErrorList::Instance().Clear();
    // The host gets a plain pointer to this, so it is declared first and outlives the host
    // reference below.
    PrintingUi ui(std::move(answers));
    const Ref<vuna::CScriptHost> host = vuna::CScriptHost::Create(&ui);
    if (Failed(host->CreateEngine(u"VBScript"))) {
        std::fprintf(stderr, "vbs_run: no script engine\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::function<bool()> stop;
    if (stopAfter >= 0) {
        // The time runs from before the first script is added, so the limit covers loading and all
        // calls together, not each call by itself.
        stop = [start, stopAfter] {
            return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(stopAfter);
        };
        host->Engine()->setInterruptCheck(stop);
    }
    // Gets the same check as the engine, because Sleep waits in native code. Without a time limit
    // the function is empty.
    const Ref<vbsrun::DriverApplication> application(new vbsrun::DriverApplication(stop));
    // Names are added before any script code, so the scripts can refer to them from their first
    // line.
    host->AddScriptItem(u"Application", application.get());
    if (session) {
        host->AddScriptItem(u"View", session->View());
        host->AddScriptItem(u"Settings", session->Settings());
    }
    int errors = 0;
    // A file with errors does not keep the following ones from being added.
    for (const ScriptFile& file : files) {
        host->AddScriptCode(file.text, file.startLine);
        errors += PrintNewErrors();
    }

    if (procedures) {
        for (const plat::vbs::ProcedureInfo& p : host->Engine()->globalProcedures()) {
            if (p.paramCount != 0) continue;  // only what the macro catalogue takes
            const ScriptFile* home = &files.front();
            for (const ScriptFile& file : files) {
                if (file.startLine <= p.line) home = &file;
            }
            std::printf("procedure %s %s %d %s:%d\n", p.isFunction ? "Function" : "Sub",
                        Narrow(p.name).c_str(), p.paramCount, home->path.c_str(),
                        p.line - home->startLine + 1);
        }
    }
    Ref<DispatchObject> globals;
    host->GetScript(globals);
    for (const std::string& name : calls) {
        DispId id = 0;
        Variant result;
        const std::u16string wide = Orvik::fromUtf8(name);
        // An unknown name counts as an error, but the remaining calls are still made.
        if (Failed(globals->getIDsOfNames(wide, id))) {
            std::printf("call %s: unknown name\n", name.c_str());
            ++errors;
            continue;
        }
        // Both flags are passed, as Automation callers do when they want a result back, and no
        // arguments are given.
        const HRESULT hr = globals->invoke(id, kMethod | kGet, {}, &result);
        // This code means the error has already gone to the error list, so it is printed from
        // there with its position and not as a bare number.
        if (hr == plat::vbs::SCRIPT_E_REPORTED) {
            errors += PrintNewErrors();
            continue;
        }
        if (Failed(hr)) {
            std::printf("call %s: error 0x%08X\n", name.c_str(), unsigned(hr));
            ++errors;
            continue;
        }
        std::printf("call %s = %s\n", name.c_str(), Format(result).c_str());
    }
    // Drops the reference to the script's global object before the host releases its own objects.
    globals.reset();
    host->ReleaseObjects();
    // Taken after the calls, so the picture includes what they changed in the view.
    if (session && !shot.empty() && !session->Shot(shot)) {
        std::fprintf(stderr, "vbs_run: cannot write %s\n", shot.c_str());
        ++errors;
    }
    // The count is reduced to 1 because POSIX systems keep only the low eight bits of an exit
    // status, where 256 errors would read as success.
    return errors ? 1 : 0;
}
