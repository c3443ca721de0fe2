#include "ConfigBaseImpl.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orvik/ConfigBasePtr.h"
#include "orvik/ConfigObject.h"
#include "orvik/FileSystem.h"
#include "orvik/FreeAccessFile.h"
#include "orvik/ObjectFactory.h"
#include "orvik/TextConvert.h"
#include "orvik/UnknownHandler.h"
#include "orvik/XMLElement.h"
#include "orvik/XMLStream.h"

namespace {

constexpr std::size_t kReadWindow = 32768;

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Writes the bytes into a fresh file in the target's folder and renames it over the target, so
// that the old file survives every failure.
bool replaceFile(const std::string& path, const unsigned char* data, std::size_t size) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // O_CREAT | O_EXCL, mode 0600
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

// atoi without its undefined behaviour on overflow.
std::uint32_t parseTypeId(const char* text) {
    const long long value = std::strtoll(text, nullptr, 10);
    if (value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

}  // namespace

ConfigBaseImpl::~ConfigBaseImpl() { releaseRoot(); }

std::uint32_t ConfigBaseImpl::addRef() { return ++m_refCount; }

std::uint32_t ConfigBaseImpl::release() {
    const std::uint32_t count = --m_refCount;
    if (count == 0) delete this;
    return count;
}

void ConfigBaseImpl::releaseRoot() {
    ConfigObject* root = m_root;
    m_root = nullptr;
    if (root != nullptr) root->Release();
}

ConfigObject* ConfigBaseImpl::getRoot() {
    if (m_root != nullptr) m_root->AddRef();
    return m_root;
}

void ConfigBaseImpl::setRoot(ConfigObject* root) {
    if (root != nullptr) root->AddRef();  // first, in case root is the current one
    releaseRoot();
    m_root = root;
}

bool ConfigBaseImpl::load(const char16_t* fileName, ObjectFactory* factory) {
    m_fileName = fileName != nullptr ? fileName : u"";
    if (m_fileName.empty() || ::access(Orvik::toUtf8(m_fileName).c_str(), F_OK) != 0) return false;
    m_factory = factory;
    XMLConfigHandler reader(kReadWindow);
    reader.pushHandler(this);
    return reader.parseFile(m_fileName.c_str());
}

bool ConfigBaseImpl::save() {
    if (m_root == nullptr || m_fileName.empty()) return false;
    const std::string path = Orvik::toUtf8(m_fileName);
    // Failures show when the file is created.
    FileSystem::createDirsForFile(m_fileName);

    // Written to memory first, so that every failure of the file itself can be seen.
    FreeAccessFile content;
    content.create(nullptr);
    {
        XMLStream stream;
        stream.open(nullptr);
        stream << xst(u"Root");
        m_root->Write(stream);
        stream << xet();
        stream.close(&content);
    }
    return replaceFile(path, static_cast<const unsigned char*>(content.getDataPointer()),
                       static_cast<std::size_t>(content.getOffset()));
}

bool ConfigBaseImpl::saveAs(const char16_t* fileName) {
    m_fileName = fileName != nullptr ? fileName : u"";
    return save();
}

ConfigObject* ConfigBaseImpl::createRoot(const char16_t* fileName, ObjectFactory* factory,
                                         std::uint32_t typeId) {
    m_fileName = fileName != nullptr ? fileName : u"";
    m_factory = factory;
    if (factory == nullptr) return nullptr;
    ConfigObject* root = factory->CreateConfigObject(typeId);
    if (root == nullptr) return nullptr;
    releaseRoot();
    m_root = root;  // the factory's reference
    root->AddRef();
    return root;
}

XMLContentHandler<XMLConfigHandler>* ConfigBaseImpl::StartChild(const XMLElement& element,
                                                                XMLHandler<XMLConfigHandler>& handler) {
    const std::uint32_t typeId = parseTypeId(element.getAttribute("Type"));
    releaseRoot();
    if (m_factory != nullptr) m_root = m_factory->CreateConfigObject(typeId);
    auto* content = dynamic_cast<XMLContentHandler<XMLConfigHandler>*>(m_root);
    // Without an object that can read it, the element is skipped with everything inside.
    if (content == nullptr) {
        content = &UnknownHandler::m_defaultUnknownHandler;
    } else {
        // The root's own attribute properties are written into this start tag; read them back.
        content->ReadAttributes(element);
    }
    handler.pushHandler(content);
    return content;
}

void ConfigBaseImpl::EndChild(const XMLElement&, XMLHandler<XMLConfigHandler>& handler) {
    handler.popHandler();
}

ConfigBasePtr createConfigBase() { return ConfigBasePtr(new ConfigBaseImpl()); }
