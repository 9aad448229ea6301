// The command line of voxarcade-server.
#pragma once

#include <string>

namespace voxserver {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databaseUrl = "postgresql://127.0.0.1:5432/voxarcade";
    std::string redisHost = "127.0.0.1";
    int redisPort = 6379;
    std::string redisPrefix = "vox:";
    std::string configFile;
    std::string dataDir = "server-data";
    std::string keyFile;  // default: <data dir>/token.key
    int threads = 0;      // 0: from the cores
    int maxConnections = 0;
    int dbConnections = 0;
    int waitSeconds = 30;
    int requestSeconds = 10;
    int keepAliveSeconds = 5;
    int topCacheMs = 1000;  // how long a board's top may be answered from memory
    int commitGroups = 2;   // groups of record writes committing at once
    std::string addOperator;  // --add-operator: make (or give a new password to) this operator
};

enum class OptionsResult { Run, Help, Bad };

OptionsResult parseOptions(int argc, char** argv, Options& o, std::string& error);
std::string optionsHelp();

}  // namespace voxserver
