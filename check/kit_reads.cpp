/*
 * Cuts a file's bytes into the reads a kit gets, one entry for each read asked for. C kits go
 * through CTextReader, which keeps its place in the bytes, so a read cut short or a skipped line
 * shifts the reads after it; for the other splits the file is cut into lines first and each read
 * picks its line by index. The texts from CTextReader and lines_at_lf are views into bytes, which
 * must outlive them.
 */
#include "check/kit_reads.h"

#include "check/file_lines.h"

namespace briskelm {
namespace {

// A row for this very read wins over the row for 0, in whatever order they stand. Null means the
// read has no limit.
const ReadBuffer* buffer_of(std::span<const ReadBuffer> buffers, int read) {
    const ReadBuffer* every = nullptr;
    for (const ReadBuffer& buffer : buffers) {
        if (buffer.line == read) return &buffer;
        if (buffer.line == 0) every = &buffer;
    }
    return every;
}

// fgets over a file opened in text mode on Linux: up to bytes - 1 bytes, through the first LF.
class CTextReader {
public:
    explicit CTextReader(std::string_view bytes) : bytes_(bytes) {}

    KitRead next(const ReadBuffer* buffer) {
        // A skipped line uses up no read number: the field gets the next line instead. Each take
        // moves at_ on, so the loop ends at the latest with the bytes.
        for (;;) {
            KitRead read = take(buffer);
            if (!read.present || buffer == nullptr || !buffer->skips_commas ||
                read.text.find(',') == std::string_view::npos)
                return read;
        }
    }

private:
    KitRead take(const ReadBuffer* buffer) {
        if (at_ >= bytes_.size()) return {};
        std::size_t end = bytes_.find('\n', at_);
        end = end == std::string_view::npos ? bytes_.size() : end + 1;
        std::size_t stop = end;
        // With 35 bytes a read takes at most 34: a name of 34 letters leaves its LF behind, and
        // the next read gets that alone. A size of 1 or less sets no limit, so at_ moves on in any
        // case.
        if (buffer != nullptr && buffer->bytes > 1 &&
            stop - at_ > static_cast<std::size_t>(buffer->bytes - 1))
            stop = at_ + static_cast<std::size_t>(buffer->bytes - 1);
        const KitRead read{bytes_.substr(at_, stop - at_), true,
                           buffer != nullptr && stop < end && !buffer->cut_rest};
        at_ = buffer != nullptr && buffer->cut_rest ? end : stop;
        return read;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The lines cut at LF alone; keep_cr false drops one CR in front of each LF.
std::vector<std::string_view> lines_at_lf(std::string_view bytes, bool keep_cr) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A final LF adds no empty line: "a\nb\n" gives two lines, "a\n\nb" three.
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (!keep_cr && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = next;
    }
    return lines;
}

}  // namespace

std::vector<KitRead> kit_reads(std::string_view bytes, LineSplit split,
                               std::span<const ReadBuffer> buffers, int reads) {
    std::vector<KitRead> out;
    out.reserve(static_cast<std::size_t>(reads > 0 ? reads : 0));
    if (split == LineSplit::c_text_mode) {
        CTextReader reader(bytes);
        for (int read = 1; read <= reads; ++read)
            out.push_back(reader.next(buffer_of(buffers, read)));
        return out;
    }
    std::vector<std::string_view> lines;
    if (split == LineSplit::go_scan_lines || split == LineSplit::rust_lines_trim) {
        lines = lines_at_lf(bytes, false);
    } else {
        for (const FileLine& line : split_lines(bytes)) lines.push_back(line.text);
    }
    for (int read = 1; read <= reads; ++read) {
        const auto index = static_cast<std::size_t>(read - 1);
        if (index >= lines.size()) {
            out.push_back({});
            continue;
        }
        const std::string_view text =
            split == LineSplit::rust_lines_trim ? trimmed(lines[index]) : lines[index];
        out.push_back({text, true});
    }
    return out;
}

}  // namespace briskelm
