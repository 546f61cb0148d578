#pragma once

#include "standinserver.h"

#include "common/installsettings.h"

/// A stand-in running in this process on a free loopback port, with the installation's base
/// address pointed at it for as long as the object lives (tests of the server mode).
class LocalStandin
{
public:
    LocalStandin();
    ~LocalStandin();

    StandinServer &server() { return m_server; }
    StandinServer *operator->() { return &m_server; }

private:
    StandinServer m_server;
    InstallSettings m_previous;
};
