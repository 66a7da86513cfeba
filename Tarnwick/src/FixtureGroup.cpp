/*
 * Keeps named groups of fixtures together with the managers for their controllers, and a
 * process-wide registry of the groups in use. A group enters the registry when addFixture runs and
 * leaves it when removeFixture takes out the last member. Each group guards its own data with
 * m_mutex and the registry has a separate mutex; no method here holds both, and fixtures and
 * managers are called with neither held.
 */
#include "Tarnwick/FixtureGroup.h"

#include "Tarnwick/FYXValue.h"
#include "Tarnwick/Fixture.h"

namespace Tarnwick {
namespace {

struct GroupList {
    std::mutex mutex;
    std::vector<FixtureGroup::Ref> groups;
};

GroupList& groupList() {
    // Left allocated so that code running during static destruction can still use the registry.
    static auto* list = new GroupList();  // never freed
    return *list;
}

}  // namespace

// The new group is not in the registry until a fixture is added. It must stay owned by a Ref, as
// addFixture and removeFixture call shared_from_this.
FixtureGroup::Ref FixtureGroup::create(const std::string& name) {
    return Ref(new FixtureGroup(name));
}

std::vector<FixtureGroup::Ref> FixtureGroup::getListGroup() {
    std::lock_guard<std::mutex> lock(groupList().mutex);
    return groupList().groups;
}

// Drops only the registry's references: a group still held elsewhere lives on and keeps its
// fixtures.
void FixtureGroup::deleteAll() {
    std::lock_guard<std::mutex> lock(groupList().mutex);
    groupList().groups.clear();
}

std::string FixtureGroup::getName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_name;
}

void FixtureGroup::setName(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_name = name;
}

std::vector<std::shared_ptr<Fixture>> FixtureGroup::getFixtures() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_listFixture;
}

std::vector<std::pair<ManagerType, GenericManager::Ref>> FixtureGroup::getManagers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return {m_listManager.begin(), m_listManager.end()};
}

void FixtureGroup::addFixture(const std::shared_ptr<Fixture>& fixture) {
    if (!fixture) return;
    for (const auto& type : fixture->getListTypeController()) {
        ManagerType kind = type->getManager();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_listManager.contains(kind)) continue;
        }
        if (auto manager = GenericManager::getDefaultManager(kind)) {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Checked again because the lock was released while the manager was fetched, and
            // another thread may have filled the kind meanwhile.
            if (!m_listManager.contains(kind)) m_listManager[kind] = manager;
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!containsItem(m_listFixture, fixture)) m_listFixture.push_back(fixture);
    }
    auto self = shared_from_this();
    fixture->addGroup(self);
    std::lock_guard<std::mutex> lock(groupList().mutex);
    if (!containsItem(groupList().groups, self)) groupList().groups.push_back(self);
}

void FixtureGroup::removeFixture(const std::shared_ptr<Fixture>& fixture) {
    if (!fixture) return;
    std::vector<GenericManager::Ref> managers;
    bool empty;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        removeAll(m_listFixture, fixture);
        // Copied so that removeController runs after m_mutex is released.
        for (const auto& [kind, manager] : m_listManager) managers.push_back(manager);
        empty = m_listFixture.empty();
    }
    for (const auto& controller : fixture->getControllers())
        for (const auto& manager : managers) manager->removeController(controller);
    auto self = shared_from_this();
    fixture->removeGroup(self);
    if (empty) {
        std::lock_guard<std::mutex> lock(groupList().mutex);
        removeAll(groupList().groups, self);
    }
}

XmlElement FixtureGroup::createJdomElement() {
    // The element carries the shared document with it, so the node stays valid after this method
    // returns.
    auto document = std::make_shared<pugi::xml_document>();
    XmlElement element{document, document->append_child("GROUP")};
    element.node.append_attribute("NAME") = getName().c_str();
    // Each member's own element, copied: it also stands in the fixture list.
    for (const auto& fixture : getFixtures())
        element.node.append_copy(fixture->createJdomElement().node);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_element = element;
    return element;
}

void FixtureGroup::parseJdomElement(const XmlElement& element) {
    if (!element) return;
    if (auto name = element.node.attribute("NAME")) setName(name.value());
    for (pugi::xml_node child : element.node.children("FIXTURE")) {
        std::string name = child.attribute("NAME").value();
        auto address = FYXValue::integer(child.attribute("ADDRESS").value());
        auto universe = FYXValue::integer(child.attribute("UNIVERS").value());
        if (!address || !universe) continue;
        // Adds every existing fixture that matches name, address and universe; none is created,
        // and members already in the group stay.
        for (const auto& fixture : Fixture::getFixtures()) {
            if (fixture->getName() == name && fixture->getAddress() == *address &&
                fixture->getUniverse() == *universe)
                addFixture(fixture);
        }
    }
}

}  // namespace Tarnwick
