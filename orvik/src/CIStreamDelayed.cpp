// Partial code apply and held-back streams of the code stream writer.

#include <string>

#include "CIStreamGlobals.h"
#include "orvik/CIStreamImpl.h"
#include "orvik/FileTools.h"
#include "orvik/TextConvert.h"

using CodeStream::globals;

namespace CodeStream {

// The flag must be off before the loop: with it on, close would move each stream back into
// heldBack, the map being walked here.
Globals::~Globals() {
    delayedStreaming = false;
    for (auto& [name, streams] : heldBack)
        for (auto& s : streams) s->close(true, nullptr);
}

}  // namespace CodeStream

namespace {

bool isLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// The line end a segment finishes with, so that inserted text keeps the file's convention.
std::u16string lineEndOf(const std::u16string& text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, u"\r\n") == 0) return u"\r\n";
    if (!text.empty() && text.back() == u'\n') return u"\n";
    if (!text.empty() && text.back() == u'\r') return u"\r";
    return u"\r\n";
}

}  // namespace

// Returns the record of a file, loading it on the first request. A file that could not be used is
// remembered too, with loaded false, so its error is added once and not for each insert.
CIStreamImpl::PartialFileApply* CIStreamImpl::getTargetLocation(const std::u16string& file) {
    auto& applies = globals().applies;
    auto it = applies.find(file);
    if (it != applies.end()) return it->second.get();
    auto rec = std::make_unique<PartialFileApply>();
    rec->fileName = file;
    std::string bytes;
    if (!CodeStream::readRegularFile(file, bytes)) {
        addError(u"File open failed during partial code apply: File:\"" + file + u"\"");
    } else {
        const eBomType bom =
            FileTools::bomType(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        std::string_view body(bytes);
        body.remove_prefix(static_cast<std::size_t>(FileTools::bomSize(bom)));
        // The text is written back as UTF-8; anything else would come back garbled, so it is left
        // alone.
        if ((bom != eNoBom && bom != eUtf8) || !Orvik::isValidUtf8(body)) {
            addError(u"Partial code apply skipped (file is not UTF-8 text). File:\"" + file + u"\"");
        } else {
            // inserted starts with one empty slot beside the one segment; applyPartially adds to
            // both lists together, so their lengths stay equal.
            rec->segments.push_back({bom == eUtf8, Orvik::fromUtf8(body)});
            rec->inserted.emplace_back();
            rec->loaded = true;
        }
    }
    return applies.emplace(file, std::move(rec)).first->second.get();
}

// Puts this stream's text between two lines that hold the insert location, replacing what stood
// there. With the mark //M, the text "a\n//M\nold\n//M\nz" becomes the segments "a\n//M\n" and
// "//M\nz", and old is dropped. Both marks must lie in the same segment. Nothing reaches the disk
// here; streamDelayedStreams writes the file.
bool CIStreamImpl::applyPartially() {
    PartialFileApply* r = getTargetLocation(m_s.targetName);
    if (!r->loaded) return false;
    const std::u16string& m = m_s.insertLocation;
    for (std::size_t i = 0; i < r->segments.size(); ++i) {
        const std::u16string& text = r->segments[i].text;
        const std::size_t first = text.find(m);
        if (first == std::u16string::npos) continue;
        std::size_t lineEnd = first + m.size();
        while (lineEnd < text.size() && !isLineEnd(text[lineEnd])) ++lineEnd;
        if (lineEnd < text.size()) {
            if (text[lineEnd] == u'\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == u'\n') ++lineEnd;
            ++lineEnd;
        }
        // The search starts after the first mark's line, so a second mark on that same line does
        // not count.
        const std::size_t second = text.find(m, lineEnd);
        if (second == std::u16string::npos) continue;
        std::size_t lineStart = second;
        while (lineStart > lineEnd && !isLineEnd(text[lineStart - 1])) --lineStart;

        // The tail is copied before the resize cuts it off. The insert below may move the
        // segments, so text must not be used after it.
        PartialFileApply::Segment tail{r->segments[i].bom, text.substr(lineStart)};
        r->segments[i].text.resize(lineEnd);
        r->segments.insert(r->segments.begin() + static_cast<std::ptrdiff_t>(i + 1), std::move(tail));
        auto stream = std::make_unique<CIStreamImpl>();
        stream->moveContent(*this);
        // With the location still set, closing the stored stream would apply it once more.
        stream->m_s.insertLocation.clear();
        // The new stream takes slot i, and the streams that followed later segments move up by one
        // along with those segments.
        r->inserted.insert(r->inserted.begin() + static_cast<std::ptrdiff_t>(i), std::move(stream));
        // This stream gave its content away; keep the names for close's messages.
        m_s.targetName = r->fileName;
        m_s.insertLocation = m;
        return true;
    }
    return false;
}

void CIStreamImpl::setDelayedStreaming(bool on, bool discard) {
    globals().delayedStreaming = on;
    if (!on) streamDelayedStreams(discard);
}

void CIStreamImpl::streamDelayedStreams(bool discard) {
    CodeStream::Globals& g = globals();
    // Must be off before the closes below, or they would hold the streams back again instead of
    // writing them.
    g.delayedStreaming = false;
    // The records are taken out of the shared map first, so whatever is applied while they are
    // written starts a new record.
    auto applies = std::move(g.applies);
    g.applies.clear();
    for (auto& [name, rec] : applies) {
        if (!rec->loaded) continue;
        CIStreamImpl out;
        out.open(name.c_str(), static_cast<eFileType>(0), true);
        // Existing text has to come out with its own spacing, so double blanks are kept.
        out.setRemoveDoubleBlanks(false);
        out.m_s.writeBom = !rec->segments.empty() && rec->segments.front().bom;
        for (std::size_t i = 0; i < rec->segments.size(); ++i) {
            // The existing text was not generated: indentation is not redone and a percent sign in
            // it starts no fragment. Both are switched on again for the inserted stream.
            out.enableFormatting(false);
            out.enableFragmentChecking(false);
            out.writeText(rec->segments[i].text, true);
            if (i < rec->inserted.size() && rec->inserted[i]) {
                out.enableFormatting(true);
                out.enableFragmentChecking(true);
                out << *rec->inserted[i];
                out.writeText(lineEndOf(rec->segments[i].text), true);
                rec->inserted[i].reset();
            }
        }
        StreamCloseInfo info;
        out.close(false, &info);
        g.closeInfos.push_back(std::move(info));
    }
    auto held = std::move(g.heldBack);
    g.heldBack.clear();
    for (auto& [name, streams] : held) {
        for (auto& s : streams) {
            StreamCloseInfo info;
            s->close(discard, &info);
            g.closeInfos.push_back(std::move(info));
        }
    }
}
