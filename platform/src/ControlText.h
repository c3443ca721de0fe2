#pragma once

#include <QString>
#include <algorithm>

#include "platform/core/MessageParams.h"

namespace plat {

class Window;

// Text the native controls take from and hand back in message parameters.
QString InitialText(Window& window);
// "&x" marks an access key, "&&" stands for "&"; both leave the marks out of the shown text.
inline QString WithoutPrefixes(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}
inline QString FromParam(LParam lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text ? QString::fromUtf16(text) : QString();
}
inline LResult CopyOut(const QString& text, WParam size, LParam buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (!out || size == 0) {
        return 0;
    }
    const size_t n = std::min<size_t>(size_t(text.size()), size - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), n, out);
    out[n] = u'\0';
    return LResult(n);
}

}  // namespace plat
