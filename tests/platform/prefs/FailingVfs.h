// A SQLite file layer over the system's that fails the way a read-only folder or a full disk does, so the
// store's behaviour there can be tested as root (who may write anywhere) and without mounting anything.
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace failingvfs {

enum class Fault { None, ReadOnlyFolder, DiskFull };

// The fault in force for every file opened through the layer from now on.
inline Fault& Current() {
  static Fault fault = Fault::None;
  return fault;
}

struct File {
  sqlite3_file base;  // must come first: SQLite sees a File* as a sqlite3_file*
  sqlite3_file* real;
};

inline sqlite3_vfs* Real() { return sqlite3_vfs_find(nullptr); }
inline sqlite3_file* RealOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

inline int Close(sqlite3_file* f) {
  sqlite3_file* real = RealOf(f);
  int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  sqlite3_free(real);
  return rc;
}
inline int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
  return RealOf(f)->pMethods->xRead(RealOf(f), p, n, at);
}
inline int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
  if (Current() == Fault::DiskFull) return SQLITE_FULL;
  if (Current() == Fault::ReadOnlyFolder) return SQLITE_READONLY;
  return RealOf(f)->pMethods->xWrite(RealOf(f), p, n, at);
}
inline int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (Current() != Fault::None) return SQLITE_IOERR_TRUNCATE;
  return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
inline int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
inline int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
inline int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
inline int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
inline int CheckReservedLock(sqlite3_file* f, int* out) {
  return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out);
}
inline int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
inline int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
inline int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }

// The WAL index lives in shared memory that the system layer makes beside the store (-shm), outside any
// file this layer opens: in a read-only folder or on a full disk it cannot be made.
inline int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  if (Current() == Fault::ReadOnlyFolder) return SQLITE_CANTOPEN;
  if (Current() == Fault::DiskFull) return SQLITE_FULL;
  return RealOf(f)->pMethods->xShmMap(RealOf(f), page, size, extend, out);
}
inline int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
inline void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
inline int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }

inline const sqlite3_io_methods* Methods() {
  static const sqlite3_io_methods methods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 2;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    m.xShmMap = ShmMap;
    m.xShmLock = ShmLock;
    m.xShmBarrier = ShmBarrier;
    m.xShmUnmap = ShmUnmap;
    return m;
  }();
  return &methods;
}

inline int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  file->base.pMethods = nullptr;
  // A read-only folder: no new file (journal, WAL) can be made, and the store itself opens read-only.
  if (Current() == Fault::ReadOnlyFolder) {
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(Real()->szOsFile));
  if (!file->real) return SQLITE_NOMEM;
  std::memset(file->real, 0, static_cast<size_t>(Real()->szOsFile));
  int rc = Real()->xOpen(Real(), name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    sqlite3_free(file->real);
    return rc;
  }
  file->base.pMethods = Methods();
  return SQLITE_OK;
}
inline int Delete(sqlite3_vfs*, const char* name, int sync) {
  if (Current() != Fault::None) return SQLITE_IOERR_DELETE;
  return Real()->xDelete(Real(), name, sync);
}
inline int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return Real()->xAccess(Real(), name, flags, out);
}
inline int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return Real()->xFullPathname(Real(), name, n, out);
}
inline int Randomness(sqlite3_vfs*, int n, char* out) { return Real()->xRandomness(Real(), n, out); }
inline int Sleep(sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); }
inline int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }

// Registers the layer under "failing" (once) and answers its name.
inline const char* Name() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs v{};
    v.iVersion = 1;
    v.szOsFile = sizeof(File);
    v.mxPathname = Real()->mxPathname;
    v.zName = "failing";
    v.xOpen = Open;
    v.xDelete = Delete;
    v.xAccess = Access;
    v.xFullPathname = FullPathname;
    v.xRandomness = Randomness;
    v.xSleep = Sleep;
    v.xCurrentTime = CurrentTime;
    return v;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? vfs.zName : nullptr;
}
}  // namespace failingvfs
