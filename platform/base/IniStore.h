#pragma once
// The one ini reader/writer of the system, with the rules of the Windows private-profile calls:
// - sections and keys match without regard to (ASCII) case; the first matching key wins;
// - blanks around section names, keys and values are dropped, and a value in matching single
//   or double quotes loses them ("a b" and 'a b' read as a b); anything else reads as written;
// - only lines starting with ';' are comments ("#a=1" is the key "#a"); text after a value is
//   part of the value;
// - a write changes the first matching key, else adds the key after the last non-blank line of
//   the section's first occurrence, else appends the section (no blank line before it).
// Lines a write does not touch are kept byte for byte, with their own line ends (CRLF or LF)
// and a leading UTF-8 byte-order mark. Save() replaces the file atomically; when the file
// cannot be read or written, the old file stays as it was and Save() gives false.
// The Read* calls write the value back at once, so a missing key appears with its default;
// numbers are written locale-free, integers as "%d" and doubles as "%f" (in full, so any
// finite value reads back as itself).
// One object per file access; not thread-safe.

#include <string>
#include <string_view>
#include <vector>

class CIniStore
{
public:
    /// Loads the file when it exists; a missing file starts empty.
    explicit CIniStore(std::string path);

    const std::string& Path() const { return m_path; }
    /// False when the file exists but could not be read; Save() then leaves it alone.
    bool Readable() const { return m_readable; }

    /// True when the key exists; value receives its text (trimmed, matching quotes removed).
    bool Find(std::string_view section, std::string_view key, std::string& value) const;
    /// Sets the key; a line break in the value ends it there, so a value is always one line.
    void Write(std::string_view section, std::string_view key, std::string_view value);

    /// Read-and-write-back: the stored text, or the default when the key is missing.
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def);
    /// A value that is no number (whole text, see Parse*Text) gives the default; the result is
    /// written back as "%d" / "%f".
    int ReadInt(std::string_view section, std::string_view key, int def);
    double ReadDouble(std::string_view section, std::string_view key, double def);
    /// As above, but a number outside [min, max] is refused: the default is used and written
    /// back, and the log says so.
    int ReadInt(std::string_view section, std::string_view key, int def, int min, int max);
    double ReadDouble(std::string_view section, std::string_view key, double def, double min, double max);

    void WriteInt(std::string_view section, std::string_view key, int value);
    void WriteDouble(std::string_view section, std::string_view key, double value);

    /// Writes the file when something changed; false when it could not be written.
    bool Save();
    /// Why the last Save() failed, as a short text for the user.
    const std::string& SaveError() const { return m_error; }

    /// "%f" of the C locale.
    static std::string FormatFixed6(double value);
    /// The whole text (blanks around it aside) as one number; false for anything else.
    static bool ParseIntText(std::string_view text, int& value);
    static bool ParseDoubleText(std::string_view text, double& value);

private:
    struct Line
    {
        std::string text;    ///< the line as read or written, without its line end
        std::string end;     ///< "\r\n", "\n", or empty for a last line without one
        std::string section; ///< section the line belongs to (lower case)
        std::string key;     ///< lower-case key, empty for anything but "key=value"
        std::string value;   ///< the value as Find gives it
        bool header = false; ///< a "[section]" line
    };

    void Parse(const std::string& data);
    static void ParseLine(Line& line, std::string_view text, std::string& section);
    bool WriteFile(const std::string& data);
    void LogRefused(std::string_view section, std::string_view key, const std::string& text,
                    const std::string& used) const;

    std::string m_path;
    std::vector<Line> m_lines;
    std::string m_newLine = "\n"; ///< line end of added lines: the file's own
    bool m_readable = true;
    bool m_dirty = false;
    std::string m_error;
};
