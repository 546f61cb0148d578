/*
 * Keeps one entry per type in registration order, found by a linear search on the type. Holders
 * are made on first lookup through the entry's stored function; reset and destruction then walk
 * the same list in opposite directions.
 */
#include "featureregistry.h"

FeatureRegistry::FeatureRegistry(QObject *parent) : QObject(parent) {}

FeatureRegistry::~FeatureRegistry()
{
    // Released in the reverse order of registration, owned holders only.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->owned)
            delete it->object;
    }
}

void FeatureRegistry::addEntry(std::type_index type, std::function<QObject *()> make, bool owned,
                               std::function<void(QObject *)> reset)
{
    if (indexOf(type) >= 0)
        throw std::logic_error(std::string("state holder registered twice: ") + type.name());
    m_entries.push_back(Entry{type, std::move(make), owned, std::move(reset)});
}

int FeatureRegistry::indexOf(std::type_index type) const
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].type == type)
            return int(i);
    }
    return -1;
}

QObject *FeatureRegistry::holder(std::type_index type)
{
    const int i = indexOf(type);
    if (i < 0)
        throw std::logic_error(std::string("state holder not registered: ") + type.name());
    Entry &e = m_entries[size_t(i)];
    // The pointer is set only after make() returns, so a holder whose constructor throws stays
    // unmade and the next lookup tries again.
    if (!e.object)
        e.object = e.make();
    return e.object;
}

void FeatureRegistry::resetAll()
{
    for (Entry &e : m_entries) {
        if (e.object && e.reset)
            e.reset(e.object);
    }
}
