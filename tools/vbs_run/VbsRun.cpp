// Runs VBScript files through the engine the way the macro host loads them, and prints what the
// host would see: errors, the procedure catalogue and results of calls.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvik/TextConvert.h"
#include "platform/automation/SafeArray.h"
#include "platform/vbscript/ScriptEngine.h"
#include "platform/vbscript/Value.h"

namespace {

using namespace plat::aut;

struct ScriptFile {
    std::string path;
    std::u16string text;
    int32_t startLine = 1;
};

std::u16string Decode(const std::string& bytes) {
    auto wide = [&](size_t from, bool bigEndian) {
        std::u16string out;
        for (size_t k = from; k + 1 < bytes.size(); k += 2) {
            const auto a = static_cast<unsigned char>(bytes[k]);
            const auto b = static_cast<unsigned char>(bytes[k + 1]);
            out.push_back(bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
        return out;
    };
    if (bytes.empty()) return {};
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Orvik::fromUtf8(std::string_view(bytes).substr(3));
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFE\xFF") == 0) return wide(2, true);
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) return wide(2, false);
    if (bytes[0] == '\0') return wide(0, false);
    return Orvik::fromUtf8(bytes);
}

std::string Narrow(std::u16string_view text) { return Orvik::toUtf8(text); }

std::string Format(const Variant& v) {
    char buffer[64];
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
            std::snprintf(buffer, sizeof buffer, "%.15g", v.RealValue());
            return buffer;
        case VT_DATE:
            return Narrow(plat::vbs::FormatDate(v.RealValue()));
        case VT_BSTR: {
            std::string out(1, '"');
            out.append(Narrow(v.Text())).push_back('"');
            return out;
        }
        case VT_DISPATCH: {
            if (!v.Object()) return "Nothing";
            std::string out = "Object ";
            out.append(Narrow(v.Object()->Table().interfaceName));
            return out;
        }
        default:
            break;
    }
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
    std::string out = "VarType ";
    out.append(std::to_string(v.Type()));
    return out;
}

class PrintingSite : public plat::vbs::ScriptSite {
public:
    void onScriptError(int32_t line, int32_t column, std::u16string_view, std::u16string_view description,
                       std::u16string_view source, int32_t scode) override {
        // The language's own errors by their number, others (the stop) as their HRESULT.
        char number[16];
        if ((uint32_t(scode) & 0xFFFF0000u) == 0x800A0000u)
            std::snprintf(number, sizeof number, "%d", scode & 0xFFFF);
        else
            std::snprintf(number, sizeof number, "0x%08X", unsigned(scode));
        std::printf("error %s %d:%d [%s] %s\n", number, line, column, Narrow(source).c_str(),
                    Narrow(description).c_str());
        ++errors;
    }
    int errors = 0;
};

int Usage() {
    std::fprintf(stderr, "usage: vbs_run [--procedures] [--call NAME]... [--stop-after MS] FILE...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool procedures = false;
    long stopAfter = -1;
    std::vector<std::string> calls;
    std::vector<ScriptFile> files;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "--procedures") {
            procedures = true;
        } else if (arg == "--call" && k + 1 < argc) {
            calls.emplace_back(argv[++k]);
        } else if (arg == "--stop-after" && k + 1 < argc) {
            char* end = nullptr;
            stopAfter = std::strtol(argv[++k], &end, 10);
            if (*end || stopAfter < 0) return Usage();
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.push_back({arg, {}, 1});
        }
    }
    if (files.empty()) return Usage();

    int32_t nextLine = 1;
    for (ScriptFile& file : files) {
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

    PrintingSite site;
    plat::vbs::ScriptEngine engine;
    engine.setSite(site);
    const auto start = std::chrono::steady_clock::now();
    if (stopAfter >= 0) {
        engine.setInterruptCheck([start, stopAfter] {
            return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(stopAfter);
        });
    }
    engine.setState(plat::vbs::ScriptState::Started);
    for (const ScriptFile& file : files) engine.parseScriptText(file.text, file.startLine, 0);

    if (procedures) {
        for (const plat::vbs::ProcedureInfo& p : engine.globalProcedures()) {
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
    DispatchObject* globals = engine.scriptDispatch();
    for (const std::string& name : calls) {
        DispId id = 0;
        Variant result;
        const std::u16string wide = Orvik::fromUtf8(name);
        if (Failed(globals->getIDsOfNames(wide, id))) {
            std::printf("call %s: unknown name\n", name.c_str());
            ++site.errors;
            continue;
        }
        const HRESULT hr = globals->invoke(id, kMethod | kGet, {}, &result);
        if (hr == plat::vbs::SCRIPT_E_REPORTED) continue;
        if (Failed(hr)) {
            std::printf("call %s: error 0x%08X\n", name.c_str(), unsigned(hr));
            ++site.errors;
            continue;
        }
        std::printf("call %s = %s\n", name.c_str(), Format(result).c_str());
    }
    return site.errors ? 1 : 0;
}
