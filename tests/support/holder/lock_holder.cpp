// Holds a database file as another program would: opens it with SQLite, takes it, says "HELD",
// keeps it until told to let go (a line on its standard input, or that input closed), lets it go
// unchanged and says "RELEASED".
//
//     vtq_lock_holder <file> exclusive|write|read
//     vtq_lock_holder <file> commit <statement>
//     vtq_lock_holder <file> write <statement>
//
// "exclusive": BEGIN EXCLUSIVE (no other connection may even read). "write": BEGIN IMMEDIATE and a
// write, as a program in the middle of a save (others may read, none may write). "read": BEGIN and a
// read, as a program in the middle of reading (others may read and begin a write, none may commit
// one). "write" with a statement: the write is that statement, committed (not undone) when it lets
// go, as a program whose save takes a while. "commit": saves the
// statement as another program would (waiting for the file as long as SQLite's own default wait of
// 10 s allows), says "COMMITTED" and ends; a save refused says why on its standard error.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
// SQLite's own wait of 10 s, that first says it is waiting.
int esperar(void*, int vezes) {
    static timespec inicio;
    if (vezes == 0) {
        clock_gettime(CLOCK_MONOTONIC, &inicio);
        std::printf("WAITING\n");
        std::fflush(stdout);
    }
    timespec agora;
    clock_gettime(CLOCK_MONOTONIC, &agora);
    if ((agora.tv_sec - inicio.tv_sec) * 1000 + (agora.tv_nsec - inicio.tv_nsec) / 1000000 >= 10000) return 0;
    sqlite3_sleep(10);
    return 1;
}

int fail(sqlite3* db, const char* what) {
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "no connection");
    sqlite3_close(db);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    const bool commit = argc == 4 && std::strcmp(argv[2], "commit") == 0;
    const bool save = argc == 4 && std::strcmp(argv[2], "write") == 0;
    if (argc != 3 && !commit && !save) {
        std::fprintf(stderr, "usage: %s <file> exclusive|write|read|commit <statement>|write <statement>\n", argv[0]);
        return 1;
    }
    const bool exclusive = std::strcmp(argv[2], "exclusive") == 0;
    const bool read = std::strcmp(argv[2], "read") == 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return fail(db, "open");
    sqlite3_busy_timeout(db, 10000);
    if (commit) {
        sqlite3_busy_handler(db, esperar, nullptr);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, "begin");
        if (sqlite3_exec(db, argv[3], nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, "statement");
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, "commit");
        sqlite3_close(db);
        std::printf("COMMITTED\n");
        std::fflush(stdout);
        return 0;
    }
    const char* take = exclusive ? "BEGIN EXCLUSIVE"
                       : read    ? "BEGIN; SELECT count(*) FROM sqlite_master"
                                 : "BEGIN IMMEDIATE; CREATE TABLE vtq_lock_holder_probe (x)";
    if (save) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, "take");
        if (sqlite3_exec(db, argv[3], nullptr, nullptr, nullptr) != SQLITE_OK) return fail(db, "statement");
    } else if (sqlite3_exec(db, take, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(db, "take");
    }
    std::printf("HELD\n");
    std::fflush(stdout);
    for (int c = std::getchar(); c != '\n' && c != EOF; c = std::getchar()) {
    }
    if (sqlite3_exec(db, save ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(db, save ? "commit" : "rollback");
    sqlite3_close(db);
    std::printf("RELEASED\n");
    std::fflush(stdout);
    return 0;
}
