/*
 * Serves Orvik::ClipboardHelper with text from and to Qt's clipboard, through one static object
 * that Install sets as the backend. Each transfer needs the application's clipboard, the UI thread
 * and an existing window; without them setText returns false and getText an empty string.
 */
#include "platform/shell/ClipboardService.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "orvik/ClipboardHelper.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Window.h"

namespace plat {
namespace {

ClipboardService g_service;

bool Usable(std::uint64_t window) {
    return QGuiApplication::clipboard() != nullptr && MessageQueue::IsUiThread() &&
           IsWindow(Hwnd::FromValue(window));
}

}  // namespace

void ClipboardService::Install() { Orvik::ClipboardHelper::setBackend(&g_service); }

void ClipboardService::Uninstall() {
    // A different backend set in the meantime stays in place.
    if (Orvik::ClipboardHelper::getBackend() == &g_service) Orvik::ClipboardHelper::setBackend(nullptr);
}

bool ClipboardService::setText(std::uint64_t window, std::u16string_view text) {
    if (!Usable(window)) return false;
    // The length is passed because a string view need not end in a null.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(text.data(), qsizetype(text.size())),
                                          QClipboard::Clipboard);
    return true;
}

std::u16string ClipboardService::getText(std::uint64_t window) {
    if (!Usable(window)) return {};
    // Only text counts: an image or a file list alone gives nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr || !data->hasText()) return {};
    return data->text().toStdU16String();
}

}  // namespace plat
