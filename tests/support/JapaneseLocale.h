// The process's locale set to ja_JP.UTF-8 for a test and put back after it.
#pragma once

#include <clocale>
#include <string>

class JapaneseLocale {
public:
    JapaneseLocale() : m_strOld(std::setlocale(LC_ALL, nullptr)) { m_bSet = std::setlocale(LC_ALL, "ja_JP.UTF-8") != nullptr; }
    JapaneseLocale(const JapaneseLocale&) = delete;
    JapaneseLocale& operator=(const JapaneseLocale&) = delete;
    ~JapaneseLocale() { std::setlocale(LC_ALL, m_strOld.c_str()); }
    bool IsSet() const { return m_bSet; }

private:
    std::string m_strOld;
    bool m_bSet = false;
};
