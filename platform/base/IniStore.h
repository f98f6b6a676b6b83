#pragma once
// A small ini reader/writer with the private-profile habits of the program's settings files:
// sections and keys match without regard to case, values are trimmed text, and every Read
// writes the value back at once, so a key that was missing appears with its default.
// Lines the store does not understand (comments, blank lines) are kept as they are.
// Numbers are written locale-free: integers as "%d", doubles as "%f" (six decimals).
// One object per file access; not thread-safe. Save() replaces the file in one rename.

#include <string>
#include <string_view>
#include <vector>

class CIniStore
{
public:
    /// Loads the file when it exists; a missing or unreadable file starts empty.
    explicit CIniStore(std::string path);

    const std::string& Path() const { return m_path; }

    /// True when the key exists; value receives its trimmed text.
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    void Write(std::string_view section, std::string_view key, std::string_view value);

    /// Read-and-write-back: the stored text, or the default when the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def);
    /// A value that is no number, or (with the check) fails it, gives the default; the result is
    /// written back as "%d" / "%f".
    int ReadInt(std::string_view section, std::string_view key, int def);
    double ReadDouble(std::string_view section, std::string_view key, double def);

    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteDouble(std::string_view section, std::string_view key, double value);

    /// Writes the file when something changed; false when it could not be written.
    bool Save();

    /// "%f" of the C locale.
    static std::string FormatFixed6(double value);
    static bool ParseIntText(std::string_view text, int& value);
    static bool ParseDoubleText(std::string_view text, double& value);

private:
    struct Line
    {
        std::string text;    ///< the raw line as read or written
        std::string section; ///< section the line belongs to (lower case)
        std::string key;     ///< lower-case key, empty for anything but "key=value"
        std::string value;
    };

    static std::string Lower(std::string_view text);
    static std::string_view Trim(std::string_view text);

    std::string m_path;
    std::vector<Line> m_lines;
    bool m_dirty = false;
};
