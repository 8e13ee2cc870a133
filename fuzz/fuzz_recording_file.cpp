// Reads arbitrary bytes as a recording file, line by line, to its end.
#include "recording/recording_file.h"

#include <QTemporaryFile>

#include <cstdint>
#include <cstdlib>

using kalidon::RecordingReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The reader only takes regular files, as the player opens them.
    QTemporaryFile file;
    if (!file.open())
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();

    RecordingReader reader;
    if (!reader.open(file.fileName()))
        return 0;
    std::optional<std::int64_t> number;
    // Every call consumes at least one byte or ends, so a file of n bytes needs at most
    // about n calls; far more means the reader stalls.
    const std::size_t limit = 4 * size + 16;
    for (std::size_t calls = 0;; ++calls) {
        if (calls > limit)
            std::abort();
        const auto status = reader.next(number);
        if (status == RecordingReader::Status::End)
            break;
        if (status == RecordingReader::Status::Line && number) {
            kalidon::recfile::clampDelay(*number);
            kalidon::recfile::pauseMs(*number, int(*number));
        }
    }
    kalidon::recfile::parseNumber(QByteArrayView(
            reinterpret_cast<const char *>(data), qsizetype(std::min<std::size_t>(size, 64))));
    return 0;
}
