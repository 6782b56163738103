/*
 * Simulates storage failures inside the process by two independent means. FullDisk registers a
 * copy of SQLite's default VFS as the new default; its open wraps each real file in a File whose
 * method table forwards to the inner one, except that writes first check a flag. A database has to
 * be opened after install to be affected. PermissionsHold instead lowers the calling thread's
 * capabilities for the length of a scope.
 */
#pragma once
// Faults of the device under the preference store, made in the test process: a disk that fills
// up (a database VFS whose writes fail on demand) and file permissions that hold for root too.
#include <linux/capability.h>
#include <sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace testdata {

// While `full` is set, every write through the default database VFS fails as on a full disk.
class FullDisk {
  public:
    // Shared by all wrapped files and read at each write, so it can change while a database is
    // open. Nothing here clears it again, so a test that sets it must also reset it.
    static inline bool full = false;

    static void install() {
        static bool done = false;
        if (done) return;
        done = true;
        // Must be looked up before the registration below, or the default found would be the
        // wrapper itself and open would call itself endlessly.
        real() = sqlite3_vfs_find(nullptr);
        // Entries not replaced here keep the real VFS's functions. It is static because SQLite
        // keeps the pointer after registration.
        static sqlite3_vfs vfs = *real();
        vfs.zName = "gaterush-full-disk";
        // SQLite allocates this many bytes per file, so it must hold both parts: with a 16-byte
        // File and 120 bytes for the real VFS, 136.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real()->szOsFile;
        vfs.xOpen = &open;
        sqlite3_vfs_register(&vfs, 1);
    }

  private:
    // base must stay first, since SQLite's sqlite3_file pointer is cast straight to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* inner;
    };
    static sqlite3_vfs*& real() {
        static sqlite3_vfs* v = nullptr;
        return v;
    }
    static sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* file = reinterpret_cast<File*>(f);
        // The inner file starts right after the File header, in the extra room reserved through
        // szOsFile.
        file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
        int rc = real()->xOpen(real(), name, file->inner, flags, outFlags);
        // Null methods tell SQLite that there is no open file to close.
        file->base.pMethods = rc == SQLITE_OK && file->inner->pMethods ? &methods() : nullptr;
        return rc;
    }
    static const sqlite3_io_methods& methods() {
        static sqlite3_io_methods m = [] {
            sqlite3_io_methods x{};
            // Version 3 announces the shared-memory and fetch methods, so the inner file must
            // provide them too.
            x.iVersion = 3;
            x.xClose = [](sqlite3_file* f) { return in(f)->pMethods->xClose(in(f)); };
            x.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
                return in(f)->pMethods->xRead(in(f), b, n, o);
            };
            x.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
                // When full, the inner file is not touched and keeps its old content.
                return full ? SQLITE_FULL : in(f)->pMethods->xWrite(in(f), b, n, o);
            };
            x.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
                return in(f)->pMethods->xTruncate(in(f), s);
            };
            x.xSync = [](sqlite3_file* f, int fl) { return in(f)->pMethods->xSync(in(f), fl); };
            x.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
                return in(f)->pMethods->xFileSize(in(f), s);
            };
            x.xLock = [](sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); };
            x.xUnlock = [](sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); };
            x.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return in(f)->pMethods->xCheckReservedLock(in(f), r);
            };
            x.xFileControl = [](sqlite3_file* f, int op, void* a) {
                return in(f)->pMethods->xFileControl(in(f), op, a);
            };
            x.xSectorSize = [](sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); };
            x.xDeviceCharacteristics = [](sqlite3_file* f) {
                return in(f)->pMethods->xDeviceCharacteristics(in(f));
            };
            x.xShmMap = [](sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
                return in(f)->pMethods->xShmMap(in(f), pg, sz, ext, p);
            };
            x.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
                return in(f)->pMethods->xShmLock(in(f), o, n, fl);
            };
            x.xShmBarrier = [](sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); };
            x.xShmUnmap = [](sqlite3_file* f, int d) { return in(f)->pMethods->xShmUnmap(in(f), d); };
            x.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return in(f)->pMethods->xFetch(in(f), o, n, p);
            };
            x.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return in(f)->pMethods->xUnfetch(in(f), o, p);
            };
            return x;
        }();
        return m;
    }
};

// While alive, this thread obeys file permissions even when it runs as root (as CI does).
class PermissionsHold {
  public:
    PermissionsHold() {
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct d[2];
        std::memcpy(d, saved_, sizeof d);
        // These are capabilities 1, 2 and 3, so the mask clears binary 1110 in the first word,
        // which covers 0 to 31. The permitted set stays as it was, which lets the destructor raise
        // them again.
        d[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &header_, d);
    }
    // Must run on the thread that constructed the object, as capabilities belong to a thread.
    ~PermissionsHold() { syscall(SYS_capset, &header_, saved_); }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

  private:
    // Pid 0 means the calling thread, and version 3 of the interface takes two data structs, hence
    // the arrays of two.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

}  // namespace testdata
