/*
 * Points the process-wide installation settings at an in-process server once its port is bound,
 * and restores the saved copy on destruction.
 */
#include "localstandin.h"

#include <stdexcept>

LocalStandin::LocalStandin() : m_previous(InstallSettings::get())
{
    if (m_server.start() < 0)
        throw std::runtime_error("the stand-in back end could not bind a loopback port");
    InstallSettings settings = m_previous;
    settings.baseUrl = m_server.baseUrl();
    InstallSettings::set(settings);
}

LocalStandin::~LocalStandin()
{
    InstallSettings::set(m_previous);
}
