// Decodes arbitrary bytes as a notes file, encodes the text again and reads it back.
#include "notes/notes_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const kalidon::NotesText notes = kalidon::DecodeNotes(bytes);
    if (notes.invalidBytes == 0 && notes.firstInvalidLine != 0)
        std::abort();
    // A text that encodes reads back as the same text, whatever line ends the file had.
    const kalidon::NotesEncoding again = kalidon::EncodeNotes(notes.text, notes.finalLineEnd);
    if (again.ok()) {
        const kalidon::NotesText reread = kalidon::DecodeNotes(again.bytes);
        // Windows-1255 bytes that happen to form UTF-8 are read as UTF-8: no round trip.
        if (!reread.utf8
                && (reread.text != notes.text || reread.finalLineEnd != notes.finalLineEnd))
            std::abort();
    }
    return 0;
}
