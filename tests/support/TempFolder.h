#pragma once
// A fresh folder per test, removed afterwards, so tests run in parallel without sharing files.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-board-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data()))
            m_path = made;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder with a trailing "/", as the program folder is given.
    std::string Path() const { return m_path + "/"; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void Write(const std::string& name, const std::string& text, bool append = false) const
    {
        std::ofstream out(File(name), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
        out << text;
    }

private:
    std::string m_path;
};
