#pragma once
// Line archive of the job and pen files: text lines ending in "\n", UTF-8.
// A storing archive appends to a memory buffer that the caller writes out (through the one
// file writer, so a failed save never leaves half a file); a loading archive reads lines from a
// buffer it owns. Numbers go through FormatDouble/ParseDouble, which are locale-free
// and round-trip bit-exact. Not thread-safe; one archive per load or save.

#include <charconv>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

/// Thrown by readers on damaged input; what() is a short text for the user.
class VX_FormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class VX_Archive
{
public:
    enum class Mode
    {
        Store,
        Load
    };

    /// An archive that stores into an empty buffer.
    VX_Archive() : m_mode(Mode::Store) {}
    /// An archive that loads the given file contents.
    explicit VX_Archive(std::string contents) : m_mode(Mode::Load), m_buffer(std::move(contents)) {}
    /// An archive that loads a piece of text it does not own (which must outlive it);
    /// `linesBefore` is the line number of the line before the piece, for error texts.
    VX_Archive(std::string_view piece, std::size_t linesBefore)
        : m_mode(Mode::Load), m_piece(piece), m_external(true), m_line(linesBefore)
    {
    }

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }

    // --- storing ---
    void WriteString(std::string_view line)
    {
        m_buffer.append(line);
        m_buffer.push_back('\n');
    }
    /// Appends raw text; the caller supplies the line ends.
    void Append(std::string_view text) { m_buffer.append(text); }
    void Reserve(std::size_t bytes) { m_buffer.reserve(bytes); }
    /// Empties the buffer and keeps its memory, for an archive used again.
    void Clear() { m_buffer.clear(); }
    const std::string& Buffer() const { return m_buffer; }

    // --- loading ---
    /// Next line without its "\n" (and a "\r" before it); false at the end.
    /// The view stays valid as long as the archive lives.
    bool ReadString(std::string_view& line)
    {
        const std::string_view text = Text();
        if (m_pos >= text.size())
            return false;
        std::size_t end = text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_pos = end + 1;
        ++m_line;
        return true;
    }
    /// Like ReadString, but the end of the archive is a format error.
    std::string_view ReadRequired()
    {
        std::string_view line;
        if (!ReadString(line))
            throw VX_FormatError("unexpected end of file");
        return line;
    }
    bool AtEnd() const { return m_pos >= Text().size(); }
    /// Bytes not yet read: a reader checks every count against this before it allocates.
    std::size_t BytesLeft() const { return m_pos >= Text().size() ? 0 : Text().size() - m_pos; }
    /// Number of the line last read, from 1; for error texts.
    std::size_t LineNumber() const { return m_line; }
    /// The whole text being loaded.
    std::string_view Text() const { return m_external ? m_piece : std::string_view(m_buffer); }
    /// Offset of the next line to read, and a way back to it (with its line number).
    std::size_t Position() const { return m_pos; }
    void Seek(std::size_t position, std::size_t lineNumber)
    {
        m_pos = position;
        m_line = lineNumber;
    }
    /// Who owns the text may be told which part of it a reader is done with, to give back the
    /// memory of a mapped file; the text stays readable (it is mapped in again when read).
    void SetReleaseHook(std::function<void(std::size_t begin, std::size_t end)> hook)
    {
        m_release = std::move(hook);
    }
    /// The text before `end` is not needed any more.
    void ReleaseBefore(std::size_t end)
    {
        if (m_release && end > m_released) {
            m_release(m_released, end);
            m_released = end;
        }
    }

    // --- numbers, locale-free ---
    /// Shortest text that reads back to exactly the same double.
    static void AppendDouble(std::string& out, double v)
    {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    }
    static std::string FormatDouble(double v)
    {
        std::string s;
        AppendDouble(s, v);
        return s;
    }
    static bool ParseDouble(std::string_view text, double& v)
    {
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }
    template <typename Int> static bool ParseInt(std::string_view text, Int& v)
    {
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        auto r = std::from_chars(text.data(), text.data() + text.size(), v);
        return r.ec == std::errc() && r.ptr == text.data() + text.size();
    }

private:
    Mode m_mode;
    std::string m_buffer;
    std::string_view m_piece;
    bool m_external = false;
    std::size_t m_pos = 0;
    std::size_t m_line = 0;
    std::function<void(std::size_t, std::size_t)> m_release;
    std::size_t m_released = 0;
};
