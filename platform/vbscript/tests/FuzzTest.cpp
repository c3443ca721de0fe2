/*
 * Damages each corpus script in 150 rounds, by cutting it and altering single characters, and
 * gives every result to a new engine. After the parse, the procedures that take no arguments are
 * called as well. One interrupt counter per round bounds the parse and these calls together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "orvik/TextConvert.h"
#include "platform/vbscript/ScriptEngine.h"

namespace plat::vbs {
namespace {

class CountingSite : public ScriptSite {
public:
    void onScriptError(int32_t, int32_t, std::u16string_view, std::u16string_view description,
                       std::u16string_view, int32_t) override {
        EXPECT_FALSE(description.empty());
        ++errors;
    }
    int errors = 0;
};

// Every mangled text ends in a result or a reported error: no crash, no hang, no sanitizer report.
TEST(VbsFuzz, CutsAndFlipsOfTheCorpusEndInAResultOrAnError) {
    // The fixed seed repeats the same number sequence, but directory order is unspecified, so
    // another machine may pair files and numbers differently.
    std::mt19937 random(20270101);
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VBS_CORPUS_DIR)) {
        if (entry.path().extension() != ".vbs") continue;
        ++scripts;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::u16string original = Orvik::fromUtf8(bytes);
        for (int round = 0; round < 150; ++round) {
            std::u16string text = original;
            // Every third round cuts the text to between 0 and size - 1 characters; the emptiness
            // test also keeps the modulo from dividing by zero.
            if (round % 3 == 0 && !text.empty()) text.resize(random() % text.size());
            const int flips = int(random() % 6);
            for (int k = 0; k < flips && !text.empty(); ++k) {
                static constexpr char16_t kNoise[] = u"()\"#:_.,=&'\r\n xIfEndDoLoop(0)";
                char16_t& c = text[random() % text.size()];
                // The - 1 leaves out the literal's terminating null. The other branch flips one of
                // the low eight bits.
                c = random() % 2 ? kNoise[random() % (std::size(kNoise) - 1)]
                                 : char16_t(c ^ (1u << (random() % 8)));
            }
            CountingSite site;
            ScriptEngine engine;
            engine.setSite(site);
            int asked = 0;
            engine.setInterruptCheck([&] { return ++asked > 20000; });
            engine.parseScriptText(text + u"\r\n", 1, 0);
            for (const ProcedureInfo& p : engine.globalProcedures()) {
                if (p.paramCount != 0) continue;
                plat::aut::Variant result;
                engine.callProcedure(p.name, {}, result);
            }
        }
    }
    // An empty or wrong corpus directory would otherwise pass without testing anything.
    EXPECT_GT(scripts, 0);
}

}  // namespace
}  // namespace plat::vbs
