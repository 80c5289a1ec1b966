// The database files are reached through a thin layer over SQLite's own file system (a VFS):
// every call goes to the system's, except that the file-write test hook (sys::setFileWriteFailure)
// also makes the database's writes fail as the disk would, so that a full disk or a failing drive
// can be tried on the database as on any other file.
#include "platform/runtime.h"
#include "platform/system.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/resource.h>

namespace dao::detail {

namespace {

sqlite3_vfs* sistema = nullptr; // the system's VFS, to which everything goes

struct Arquivo {
    sqlite3_file base;
    sqlite3_file* real; // the system's file, allocated right after this one
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<Arquivo*>(f)->real;
}

int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    return real(f)->pMethods->xRead(real(f), p, n, o);
}
// The system's error of the last database write that failed (0 when it gave none).
std::atomic<int> ultimoErro{0};

// Why a write of n bytes at offset o failed: the system's error, or, for a write the system cut
// short without one, the file-size limit of the process when the write crossed it, else a full disk.
int causa(int erro, int rc, sqlite3_int64 o, int n) {
    if (erro != 0 && rc != SQLITE_FULL) return erro;
    rlimit limite{};
    if (getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY &&
        sqlite3_uint64(o) + sqlite3_uint64(n) > limite.rlim_cur)
        return EFBIG;
    return erro != 0 ? erro : ENOSPC;
}

int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    switch (sys::fileWriteFailure()) {
    case 0: {
        errno = 0;
        const int rc = real(f)->pMethods->xWrite(real(f), p, n, o);
        if (rc != SQLITE_OK) ultimoErro = causa(errno, rc, o, n);
        return rc;
    }
    case rt::errDiskFull:
        ultimoErro = ENOSPC;
        return SQLITE_FULL;
    case rt::errPermissionDenied:
        ultimoErro = EROFS;
        return SQLITE_IOERR_WRITE;
    default:
        ultimoErro = EIO;
        return SQLITE_IOERR_WRITE;
    }
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) {
    errno = 0;
    const int rc = real(f)->pMethods->xTruncate(real(f), s);
    if (rc != SQLITE_OK) ultimoErro = errno;
    return rc;
}
int xSync(sqlite3_file* f, int flags) {
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* s) {
    return real(f)->pMethods->xFileSize(real(f), s);
}
int xLock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xLock(real(f), l);
}
int xUnlock(sqlite3_file* f, int l) {
    return real(f)->pMethods->xUnlock(real(f), l);
}
int xCheckReservedLock(sqlite3_file* f, int* r) {
    return real(f)->pMethods->xCheckReservedLock(real(f), r);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int xShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** pp) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, ext, pp);
}
int xShmLock(sqlite3_file* f, int o, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), o, n, flags);
}
void xShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int xShmUnmap(sqlite3_file* f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
int xFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** pp) {
    return real(f)->pMethods->xFetch(real(f), o, n, pp);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), o, p);
}

// One table of methods per version of the system's file methods, so that SQLite asks this
// layer for nothing the system's files lack.
sqlite3_io_methods metodos[3];

const sqlite3_io_methods* metodosDaVersao(int versao) {
    if (versao < 1 || versao > 3) versao = 1;
    sqlite3_io_methods& m = metodos[versao - 1];
    if (m.iVersion == 0) {
        m = {versao,   xClose,       xRead,     xWrite,       xTruncate,    xSync,
             xFileSize, xLock,       xUnlock,   xCheckReservedLock,  xFileControl, xSectorSize,
             xDeviceCharacteristics, nullptr,   nullptr,      nullptr,      nullptr,      nullptr,
             nullptr};
        if (versao >= 2) {
            m.xShmMap = xShmMap;
            m.xShmLock = xShmLock;
            m.xShmBarrier = xShmBarrier;
            m.xShmUnmap = xShmUnmap;
        }
        if (versao >= 3) {
            m.xFetch = xFetch;
            m.xUnfetch = xUnfetch;
        }
    }
    return &m;
}

int xOpen(sqlite3_vfs*, const char* nome, sqlite3_file* f, int flags, int* saida) {
    auto* a = reinterpret_cast<Arquivo*>(f);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    a->base.pMethods = nullptr;
    const int rc = sistema->xOpen(sistema, nome, a->real, flags, saida);
    if (a->real->pMethods) a->base.pMethods = metodosDaVersao(a->real->pMethods->iVersion);
    return rc;
}
int xDelete(sqlite3_vfs*, const char* nome, int sync) {
    return sistema->xDelete(sistema, nome, sync);
}
int xAccess(sqlite3_vfs*, const char* nome, int flags, int* r) {
    return sistema->xAccess(sistema, nome, flags, r);
}
int xFullPathname(sqlite3_vfs*, const char* nome, int n, char* saida) {
    return sistema->xFullPathname(sistema, nome, n, saida);
}
void* xDlOpen(sqlite3_vfs*, const char* nome) {
    return sistema->xDlOpen(sistema, nome);
}
void xDlError(sqlite3_vfs*, int n, char* msg) {
    sistema->xDlError(sistema, n, msg);
}
void (*xDlSym(sqlite3_vfs*, void* h, const char* s))(void) {
    return sistema->xDlSym(sistema, h, s);
}
void xDlClose(sqlite3_vfs*, void* h) {
    sistema->xDlClose(sistema, h);
}
int xRandomness(sqlite3_vfs*, int n, char* saida) {
    return sistema->xRandomness(sistema, n, saida);
}
int xSleep(sqlite3_vfs*, int us) {
    return sistema->xSleep(sistema, us);
}
int xCurrentTime(sqlite3_vfs*, double* t) {
    return sistema->xCurrentTime(sistema, t);
}
int xGetLastError(sqlite3_vfs*, int n, char* msg) {
    return sistema->xGetLastError ? sistema->xGetLastError(sistema, n, msg) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return sistema->xCurrentTimeInt64(sistema, t);
}

} // namespace

int takeWriteErrno() {
    return ultimoErro.exchange(0);
}

void installWriteSeam() {
    static const bool instalado = [] {
        sistema = sqlite3_vfs_find(nullptr);
        if (!sistema) return false;
        static sqlite3_vfs vfs;
        std::memset(&vfs, 0, sizeof vfs);
        vfs.iVersion = 2;
        vfs.szOsFile = int(sizeof(Arquivo)) + sistema->szOsFile;
        vfs.mxPathname = sistema->mxPathname;
        vfs.zName = "vtq";
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = sistema->iVersion >= 2 && sistema->xCurrentTimeInt64 ? xCurrentTimeInt64 : nullptr;
        if (!vfs.xCurrentTimeInt64) vfs.iVersion = 1;
        return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    }();
    (void)instalado;
}

} // namespace dao::detail
