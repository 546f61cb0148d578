#pragma once

#include <QObject>

#include <functional>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <vector>

/// The feature state holders above the navigator, looked up by type. Each registered type's
/// holder is made on its first lookup and lives as long as the registry; a type that nobody
/// looks up is never made.
class FeatureRegistry : public QObject
{
    Q_OBJECT
public:
    explicit FeatureRegistry(QObject *parent = nullptr);
    ~FeatureRegistry() override;

    /// Registers T, made by its default constructor on first lookup and owned by the registry.
    template<typename T>
    void add()
    {
        addEntry(typeid(T), [] { return static_cast<QObject *>(new T); }, true, resetterFor<T>());
    }

    /// Registers T served by a shared instance that the registry does not own.
    template<typename T>
    void addShared(std::function<T &()> instance)
    {
        addEntry(typeid(T), [instance] { return static_cast<QObject *>(&instance()); }, false,
                 resetterFor<T>());
    }

    /// The holder of T, made now if this is the first lookup. Looking up a type that is not
    /// registered is a programming error and throws std::logic_error.
    template<typename T>
    T &get()
    {
        return *static_cast<T *>(holder(typeid(T)));
    }

    template<typename T>
    bool isRegistered() const
    {
        return indexOf(typeid(T)) >= 0;
    }

    /// Whether T's holder has been made yet.
    template<typename T>
    bool isCreated() const
    {
        const int i = indexOf(typeid(T));
        return i >= 0 && m_entries[size_t(i)].object;
    }

    int size() const { return int(m_entries.size()); }

    /// Brings every holder made so far back to its initial state (logout).
    void resetAll();

private:
    struct Entry
    {
        std::type_index type;
        std::function<QObject *()> make;
        bool owned;
        std::function<void(QObject *)> reset;
        QObject *object = nullptr;
    };

    template<typename T>
    static std::function<void(QObject *)> resetterFor()
    {
        if constexpr (requires(T &t) { t.reset(); })
            return [](QObject *o) { static_cast<T *>(o)->reset(); };
        else
            return {};
    }

    void addEntry(std::type_index type, std::function<QObject *()> make, bool owned,
                  std::function<void(QObject *)> reset);
    int indexOf(std::type_index type) const;
    QObject *holder(std::type_index type);

    std::vector<Entry> m_entries;
};
