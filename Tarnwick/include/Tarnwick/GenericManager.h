#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tarnwick/GenericController.h"
#include "Tarnwick/ManagerType.h"

namespace Tarnwick {

class Fixture;

// What every manager offers over its controller class T.
template <class T>
class ManagerProtocol {
public:
    virtual ~ManagerProtocol() = default;
    virtual std::vector<std::shared_ptr<T>> getControllers() const = 0;
    virtual void setController(const std::vector<std::shared_ptr<T>>& controllers) = 0;
    virtual void addControllers(const std::shared_ptr<T>& controller) = 0;
};

// The controllers of one manager kind across all fixtures, so that one call
// reaches them all. One default manager per kind lives in a process-wide
// registry; concrete managers derive from this class and add the commands of
// their kind, repeating each on every controller of the list, in order.
class GenericManager : public ManagerProtocol<GenericController>,
                       public std::enable_shared_from_this<GenericManager> {
public:
    using Ref = std::shared_ptr<GenericManager>;

    GenericManager(std::string name, ManagerType type)
        : m_name(std::move(name)), m_managerType(type) {}
    GenericManager(const GenericManager&) = delete;
    GenericManager& operator=(const GenericManager&) = delete;

    const std::string& getName() const { return m_name; }
    ManagerType getManagerType() const { return m_managerType; }
    // Not set by the framework.
    std::shared_ptr<Fixture> getFixture() const { return m_fixture.lock(); }
    void setFixture(const std::shared_ptr<Fixture>& fixture) { m_fixture = fixture; }

    // Appends the fixture's controllers listed under the kind of this class
    // (no type, which fixtures never list: nothing changes).
    void addControllersByFixture(const std::shared_ptr<Fixture>& fixture);
    // setValue with update on every controller, in list order.
    virtual void setValue(int64_t value);

    std::vector<GenericController::Ref> getControllers() const override;
    void setController(const std::vector<GenericController::Ref>& controllers) override;
    // Appends, also a controller already listed.
    void addControllers(const GenericController::Ref& controller) override;
    // Removes every occurrence; true when there was one.
    bool removeController(const GenericController::Ref& controller);

    // The default manager of a kind, made on first request; nothing for the
    // virtual strobe kind unless one was registered, or when the registered
    // manager is not a T.
    template <class T = GenericManager>
    static std::shared_ptr<T> getDefaultManager(ManagerType type) {
        return std::dynamic_pointer_cast<T>(defaultManager(type));
    }
    // Replaces the registry entry of the kind.
    static void addGenericManager(ManagerType type, const Ref& manager);
    static void removeGenericManager(ManagerType type);
    // Every registered manager, in registration order.
    static std::vector<Ref> getAllDefaultManager();
    // Takes the fixture's controllers out of every registered manager, those it made but
    // does not list too (Fixture::getManagedControllers).
    static void removeAllControllersForFixture(const std::shared_ptr<Fixture>& fixture);
    // The same for many fixtures, in one pass over each manager's list.
    static void removeAllControllersForFixtures(
        const std::vector<std::shared_ptr<Fixture>>& fixtures);

protected:
    // The controllers of the list that are a T, in order.
    template <class T>
    std::vector<std::shared_ptr<T>> controllersOf() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& controller : getControllers())
            if (auto typed = std::dynamic_pointer_cast<T>(controller))
                found.push_back(std::move(typed));
        return found;
    }

private:
    static Ref defaultManager(ManagerType type);

    std::string m_name;
    ManagerType m_managerType = ManagerType::MANAGER_NO_TYPE;
    std::weak_ptr<Fixture> m_fixture;
    mutable std::mutex m_mutex;
    std::vector<GenericController::Ref> m_controllersList;
};

// The manager of kinds that need nothing beyond the base.
class BaseManager : public GenericManager {
public:
    using GenericManager::GenericManager;
};

}  // namespace Tarnwick
