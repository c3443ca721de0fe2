#pragma once

#include "orvik/ConfigBase.h"
#include "orvik/OrvikApi.h"

// Holds one reference of a ConfigBase and releases it when destroyed.
class ConfigBasePtr {
public:
    ConfigBasePtr() = default;
    // Adopts a reference the caller already owns.
    explicit ConfigBasePtr(ConfigBase* base) : m_base(base) {}
    ~ConfigBasePtr() {
        if (m_base != nullptr) m_base->release();
    }
    ConfigBasePtr(ConfigBasePtr&& other) noexcept : m_base(other.m_base) { other.m_base = nullptr; }
    ConfigBasePtr& operator=(ConfigBasePtr&& other) noexcept {
        if (this != &other) {
            if (m_base != nullptr) m_base->release();
            m_base = other.m_base;
            other.m_base = nullptr;
        }
        return *this;
    }
    ConfigBasePtr(const ConfigBasePtr&) = delete;
    ConfigBasePtr& operator=(const ConfigBasePtr&) = delete;

    ConfigBase* get() const { return m_base; }
    ConfigBase* operator->() const { return m_base; }
    explicit operator bool() const { return m_base != nullptr; }

private:
    ConfigBase* m_base = nullptr;
};

// A new, empty configuration file object: no name, no root, no factory.
ORVIK_C_API ConfigBasePtr createConfigBase();
