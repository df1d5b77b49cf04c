// A disk that fails on demand, under SQLite: a VFS over the system's own that passes every call
// through, except the syncs or writes of a store's -wal that a test has asked to fail. Installed
// as the default VFS of the test program the first time it is used; disarmed it changes nothing.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace testing_support {

class FaultyDisk {
 public:
  // How many of the next -wal syncs fail (-1: every one, 0: none).
  static void failWalSyncs(int count) { state().syncs = count; }
  // How many of the next -wal writes fail as a full disk would (-1: every one).
  static void failWalWrites(int count) { state().writes = count; }
  static void heal() { state().syncs = state().writes = 0; }

  // Makes the faulty disk SQLite's default; call before a store is opened.
  static void install() {
    static const bool done = [] {
      State& s = state();
      s.real = sqlite3_vfs_find(nullptr);
      s.vfs = *s.real;
      s.vfs.zName = "faulty-disk";
      s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
      s.vfs.xOpen = &open;
      s.vfs.pAppData = nullptr;
      s.vfs.pNext = nullptr;
      return sqlite3_vfs_register(&s.vfs, 1) == SQLITE_OK;
    }();
    (void)done;
  }

 private:
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool wal;
  };
  struct State {
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    int syncs = 0;
    int writes = 0;
  };
  static State& state() {
    static State s;
    return s;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  // True when this call is one that is to fail, counting it.
  static bool take(int& count) {
    if (count == 0) return false;
    if (count > 0) --count;
    return true;
  }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* f = reinterpret_cast<File*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    f->real->pMethods = nullptr;
    const std::string n = name != nullptr ? name : "";
    f->wal = n.size() > 4 && n.compare(n.size() - 4, 4, "-wal") == 0;
    const int rc = state().real->xOpen(state().real, name, f->real, flags, outFlags);
    if (f->real->pMethods == nullptr) {
      f->base.pMethods = nullptr;
      return rc;
    }
    State& s = state();
    if (s.methods.iVersion == 0) {
      s.methods = *f->real->pMethods;
      s.methods.xClose = [](sqlite3_file* x) {
        sqlite3_file* r = real(x);
        const int rc = r->pMethods->xClose(r);
        x->pMethods = nullptr;
        return rc;
      };
      s.methods.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
        return real(x)->pMethods->xRead(real(x), b, n, o);
      };
      s.methods.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
        if (reinterpret_cast<File*>(x)->wal && take(state().writes)) return SQLITE_FULL;
        return real(x)->pMethods->xWrite(real(x), b, n, o);
      };
      s.methods.xTruncate = [](sqlite3_file* x, sqlite3_int64 size) {
        return real(x)->pMethods->xTruncate(real(x), size);
      };
      s.methods.xSync = [](sqlite3_file* x, int flags) {
        if (reinterpret_cast<File*>(x)->wal && take(state().syncs)) return SQLITE_IOERR_FSYNC;
        return real(x)->pMethods->xSync(real(x), flags);
      };
      s.methods.xFileSize = [](sqlite3_file* x, sqlite3_int64* size) {
        return real(x)->pMethods->xFileSize(real(x), size);
      };
      s.methods.xLock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xLock(real(x), l); };
      s.methods.xUnlock = [](sqlite3_file* x, int l) { return real(x)->pMethods->xUnlock(real(x), l); };
      s.methods.xCheckReservedLock = [](sqlite3_file* x, int* out) {
        return real(x)->pMethods->xCheckReservedLock(real(x), out);
      };
      s.methods.xFileControl = [](sqlite3_file* x, int op, void* arg) {
        return real(x)->pMethods->xFileControl(real(x), op, arg);
      };
      s.methods.xSectorSize = [](sqlite3_file* x) { return real(x)->pMethods->xSectorSize(real(x)); };
      s.methods.xDeviceCharacteristics = [](sqlite3_file* x) {
        return real(x)->pMethods->xDeviceCharacteristics(real(x));
      };
      s.methods.xShmMap = [](sqlite3_file* x, int page, int size, int extend, void volatile** out) {
        return real(x)->pMethods->xShmMap(real(x), page, size, extend, out);
      };
      s.methods.xShmLock = [](sqlite3_file* x, int offset, int n, int flags) {
        return real(x)->pMethods->xShmLock(real(x), offset, n, flags);
      };
      s.methods.xShmBarrier = [](sqlite3_file* x) { real(x)->pMethods->xShmBarrier(real(x)); };
      s.methods.xShmUnmap = [](sqlite3_file* x, int del) { return real(x)->pMethods->xShmUnmap(real(x), del); };
      s.methods.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** out) {
        return real(x)->pMethods->xFetch(real(x), o, n, out);
      };
      s.methods.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
        return real(x)->pMethods->xUnfetch(real(x), o, p);
      };
    }
    f->base.pMethods = &s.methods;
    return rc;
  }
};

}  // namespace testing_support
