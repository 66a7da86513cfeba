/*
 * Declares the base for zones, which pairs a show with a mask of affected channels. Derived
 * classes implement the export, and writeTo in the base calls it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectModel/Qor_XmlTools.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"

class Qor_Show;
class Qor_Writer;

// A named subset of a show's channels that plays its own scenes.
class Qor_SaZone : public Qor_ApiObject, public Qor_XmlTools {
public:
    Qor_SaZone(const Qor_Show* show, bool all);
    Qor_SaZone(const Qor_Show* show, const std::vector<bool>& mask);
    ~Qor_SaZone() override;

    virtual Qor_WString getName() const { return _name; }
    // Returning false makes writeTo stop before a file is written.
    virtual bool exportToByteArray(std::vector<unsigned char>& bytes) = 0;
    virtual std::vector<bool> getAffectedChannels() const { return _mask; }
    virtual std::string getExportFileName(unsigned number) const = 0;

    uint64_t getChannelsCount() const;
    // Resizes just the mask, with new channels unaffected; getChannelsCount still answers from the
    // show.
    void setChannelsCount(uint64_t count) { _mask.resize(count, false); }
    void setAffectedChannel(uint64_t channel, bool affected);
    // A channel past the mask counts as unaffected, so callers may ask beyond its end.
    bool isAffectedChannel(uint64_t channel) const {
        return channel < _mask.size() && _mask[channel];
    }
    void setName(const Qor_WString& name) { _name = name; }
    void setName(const std::string& name);

    std::vector<unsigned char> getBitFieldAffectedChannel() const;
    bool writeTo(Qor_Writer& writer, unsigned number, unsigned& step, unsigned total);
    bool exportParametersToXmlNode(xmlNode* parent) const;

protected:
    const Qor_Show* _show;

private:
    std::vector<bool> _mask;
    Qor_WString _name;
};
