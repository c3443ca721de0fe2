/*
 * Builds the introspection XML that the server returns for its root path and for a served object.
 * An object's text joins fixed fragments for the standard and dispatch interfaces with a typed
 * interface generated from its member table: methods are written as the table is walked,
 * properties are gathered first and written after them. The fixed fragments describe what the
 * server's call handling accepts by hand, so a changed signature has to be changed in both places.
 */
#include "Introspection.h"

#include <map>

#include "WireValues.h"
#include "orvik/TextConvert.h"
#include "platform/automation/bus/Server.h"

namespace plat::aut::bus {

namespace {

constexpr char kHeader[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n";

// sd-bus answers Peer calls itself; Introspect is answered by the server's own call handling.
constexpr char kStandardInterfaces[] =
    " <interface name=\"org.freedesktop.DBus.Peer\">\n"
    "  <method name=\"Ping\"/>\n"
    "  <method name=\"GetMachineId\">\n"
    "   <arg type=\"s\" name=\"machine_uuid\" direction=\"out\"/>\n"
    "  </method>\n"
    " </interface>\n"
    " <interface name=\"org.freedesktop.DBus.Introspectable\">\n"
    "  <method name=\"Introspect\">\n"
    "   <arg name=\"data\" type=\"s\" direction=\"out\"/>\n"
    "  </method>\n"
    " </interface>\n";

// GetAll is listed as part of the standard interface although the server answers it with
// NotSupported. The root path leaves this fragment out, as it serves no properties.
constexpr char kPropertiesInterface[] =
    " <interface name=\"org.freedesktop.DBus.Properties\">\n"
    "  <method name=\"Get\">\n"
    "   <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Set\">\n"
    "   <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"property_name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
    "  </method>\n"
    "  <method name=\"GetAll\">\n"
    "   <arg name=\"interface_name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"props\" type=\"a{sv}\" direction=\"out\"/>\n"
    "  </method>\n"
    " </interface>\n";

// Invoke's inputs add up to the signature "syav" that the server tests before it reads them.
constexpr char kDispatchMembers[] =
    "  <method name=\"Invoke\">\n"
    "   <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"kind\" type=\"y\" direction=\"in\"/>\n"
    "   <arg name=\"args\" type=\"av\" direction=\"in\"/>\n"
    "   <arg name=\"results\" type=\"av\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"GetIDsOfNames\">\n"
    "   <arg name=\"name\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"dispid\" type=\"i\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"Release\"/>\n";

constexpr char kServerMembers[] =
    "  <method name=\"CreateObject\">\n"
    "   <arg name=\"progId\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"object\" type=\"o\" direction=\"out\"/>\n"
    "  </method>\n"
    "  <method name=\"GetActiveObject\">\n"
    "   <arg name=\"progId\" type=\"s\" direction=\"in\"/>\n"
    "   <arg name=\"object\" type=\"o\" direction=\"out\"/>\n"
    "  </method>\n";

// The out argument of a method with a result, as the type library names it.
constexpr char16_t kReturnValueName[] = u"returnValue";

// Works on the UTF-8 bytes: those of a multibyte character are all above 0x7F and never match a
// case. One pass over the input keeps the ampersands it writes from being escaped again. A single
// quote stays, since the attributes here are put in double quotes.
std::string Escaped(std::u16string_view text) {
    std::string out;
    for (const char c : Orvik::toUtf8(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

void AppendArg(std::string& xml, std::u16string_view name, const char* type, const char* direction) {
    xml += "   <arg";
    if (!name.empty()) xml += " name=\"" + Escaped(name) + "\"";
    xml += std::string(" type=\"") + type + "\" direction=\"" + direction + "\"/>\n";
}

}  // namespace

std::string TypedInterfaceName(const MemberTable& table) {
    std::u16string_view name = table.interfaceName;
    if (!name.empty() && name[0] == u'I') name.remove_prefix(1);
    return kTypedInterfacePrefix + Orvik::toUtf8(name);
}

std::string IntrospectObject(const MemberTable& table) {
    std::string xml = kHeader;
    xml += "<node>\n";
    xml += kStandardInterfaces;
    xml += kPropertiesInterface;
    xml += std::string(" <interface name=\"") + kDispatchInterface + "\">\n" + kDispatchMembers +
           " </interface>\n";
    xml += " <interface name=\"" + TypedInterfaceName(table) + "\">\n";
    struct Property {
        const char* type = "";
        bool read = false;
        bool write = false;
    };
    // A property can have separate get, put and put-by-reference rows, yet must appear as one
    // element. A get and a put row of the same name, for instance, merge into one entry with
    // access "readwrite".
    std::map<std::u16string_view, Property> properties;
    // The map sorts by name; this list keeps the order in which the table first names each
    // property.
    std::vector<std::u16string_view> propertyOrder;
    for (const MemberInfo& member : table.members) {
        if (member.kind == kMethod) {
            xml += "  <method name=\"" + Escaped(member.name) + "\">\n";
            for (const ParamInfo& param : member.params)
                AppendArg(xml, param.name, SignatureOf(param.type), "in");
            if (member.result != ParamType::Void)
                AppendArg(xml, kReturnValueName, SignatureOf(member.result), "out");
            xml += "  </method>\n";
            continue;
        }
        auto [it, added] = properties.try_emplace(member.name);
        if (added) propertyOrder.push_back(member.name);
        if (member.kind == kGet) {
            it->second.read = true;
            it->second.type = SignatureOf(member.result);
        } else if (!member.params.empty()) {
            it->second.write = true;
            // A getter's result type takes precedence, whichever row comes first; the setter's
            // last parameter, the new value, counts only while no type is set.
            if (!*it->second.type) it->second.type = SignatureOf(member.params.back().type);
        }
    }
    for (const std::u16string_view name : propertyOrder) {
        const Property& p = properties[name];
        const char* access = p.read && p.write ? "readwrite" : p.read ? "read" : "write";
        xml += "  <property name=\"" + Escaped(name) + "\" type=\"" + p.type + "\" access=\"" + access +
               "\"/>\n";
    }
    xml += " </interface>\n</node>\n";
    return xml;
}

std::string IntrospectRoot(const std::vector<std::string>& children) {
    std::string xml = kHeader;
    xml += "<node>\n";
    xml += kStandardInterfaces;
    xml +=
        std::string(" <interface name=\"") + kServerInterface + "\">\n" + kServerMembers + " </interface>\n";
    for (const std::string& child : children) xml += " <node name=\"" + child + "\"/>\n";
    xml += "</node>\n";
    return xml;
}

}  // namespace plat::aut::bus
