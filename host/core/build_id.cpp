/*
 * Reads the running program's build id from its loaded ELF notes and keeps it as hex for the life
 * of the process. OfProgram has the loader list its objects and hands the first to FromNotes. Off
 * Linux, or when the note is absent, the id is empty.
 */
#include "host/core/build_id.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#endif

namespace host {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// The NT_GNU_BUILD_ID note among the program's note segments.
std::string FromNotes(const dl_phdr_info& program) {
    for (int i = 0; i < program.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = program.dlpi_phdr[i];
        if (segment.p_type != PT_NOTE) {
            continue;
        }
        const auto* at =
            reinterpret_cast<const unsigned char*>(program.dlpi_addr + segment.p_vaddr);
        const unsigned char* end = at + segment.p_memsz;
        // Each note is a header, a name and a description, the last two padded to 4 bytes. With a
        // 12-byte header, a name of 4 and a description of 20, the next note starts 36 bytes on.
        while (end - at >= static_cast<long>(sizeof(ElfW(Nhdr)))) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof(note));
            const unsigned char* name = at + sizeof(note);
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            const unsigned char* next = desc + ((note.n_descsz + 3) & ~3u);
            // A note reaching past the segment ends the walk before its name or description is
            // read.
            if (next > end) {
                break;
            }
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
                std::string hex;
                for (unsigned i = 0; i < note.n_descsz; ++i) {
                    char digits[3];
                    std::snprintf(digits, sizeof(digits), "%02x", desc[i]);
                    hex += digits;
                }
                return hex;
            }
            at = next;
        }
    }
    return {};
}

}  // namespace
#endif

const std::string& BuildId::OfProgram() {
    static const std::string id = [] {
        std::string found;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
        // The program itself is the first object the loader lists.
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* out) {
                *static_cast<std::string*>(out) = FromNotes(*info);
                // A nonzero return stops the listing, so later libraries cannot overwrite the
                // program's id.
                return 1;
            },
            &found);
#endif
        return found;
    }();
    return id;
}

}  // namespace host
