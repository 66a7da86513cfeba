#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tarnwick/GenericManager.h"
#include "Tarnwick/IdentityMap.h"
#include "Tarnwick/JdomElementDelegate.h"
#include "Tarnwick/ManagerType.h"

namespace Tarnwick {

class Fixture;

// A named set of patched fixtures with the default managers of the kinds
// its members carry. Groups that have members are listed process-wide.
class FixtureGroup : public JdomElementDelegate, public std::enable_shared_from_this<FixtureGroup> {
public:
    using Ref = std::shared_ptr<FixtureGroup>;

    static Ref create(const std::string& name = "");

    static std::vector<Ref> getListGroup();
    // Empties the list; the groups and their members stay as they are.
    static void deleteAll();

    std::string getName() const;
    void setName(const std::string& name);
    std::vector<std::shared_ptr<Fixture>> getFixtures() const;
    std::vector<std::pair<ManagerType, GenericManager::Ref>> getManagers() const;
    void addFixture(const std::shared_ptr<Fixture>& fixture);
    void removeFixture(const std::shared_ptr<Fixture>& fixture);

    // "GROUP" with NAME and a copy of each member's "FIXTURE" element.
    XmlElement createJdomElement() override;
    // Adds every registered fixture matching a "FIXTURE" child by name,
    // address and universe.
    void parseJdomElement(const XmlElement& element) override;

private:
    explicit FixtureGroup(std::string name) : m_name(std::move(name)) {}

    mutable std::mutex m_mutex;
    std::string m_name;
    std::vector<std::shared_ptr<Fixture>> m_listFixture;
    IdentityMap<ManagerType, GenericManager::Ref> m_listManager;
    XmlElement m_element;
};

}  // namespace Tarnwick
