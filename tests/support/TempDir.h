// A temporary directory for a test's files, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

class CTempDir {
public:
    CTempDir()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "twinflip-test-XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = strTemplate;
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;
    ~CTempDir()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }

    // Writes the bytes exactly as given (binary, so line ends stay what the test wrote).
    std::string WriteFile(const std::string& strName, std::string_view bytes) const
    {
        const std::filesystem::path path = m_path / strName;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
        return path.string();
    }

    std::string Path() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};
