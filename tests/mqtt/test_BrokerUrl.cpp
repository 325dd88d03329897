#include "mqtt/BrokerUrl.h"

#include <gtest/gtest.h>

namespace {

// "TLS USER HOST PORT PREFIX" of a good URL, else the error text.
std::string Parsed(const char* text) {
    const auto [url, error] = mqtt::ParseBrokerUrl(text);
    return !error.empty() ? error
                          : (url.tls ? "tls " : "plain ") + url.user + " " + url.host + " " +
                                std::to_string(url.port) + " " + url.prefix;
}

} // namespace

TEST(BrokerUrl, ReadsTheFormAndRefusesTheRestWithoutEchoingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"mqtt://broker/plant", "plain  broker 1883 plant"},
        {"mqtts://meter@broker.example:8884/site/hall/", "tls meter broker.example 8884 site/hall"},
        {"mqtts://[::1]/p", "tls  ::1 8883 p"},
        {"mqtt://[fe80::1]:1884/p", "plain  fe80::1 1884 p"},
        {"mqtt://meter:hunter2@broker/plant", "--mqtt-password-file FILE or the environment "
                                              "variable VXXX_MQTT_PASSWORD; the panel: its "
                                              "Password field"},
        {"http://broker/plant", "must start with mqtt://"},
        {"mqtt:///plant", "no host"},
        {"mqtt://@broker/plant", "user name"},
        {"mqtt://broker:65536/plant", "port must be"},
        {"mqtt://broker:18x3/plant", "port must be"},
        {"mqtt://[::1/plant", "brackets"},
        {"mqtt://broker", "topic prefix"},
        {"mqtt://broker/plant/#", "+ or #"},
        {"mqtt://broker/pl\nant", "control character"},
    };
    const std::string longest = "mqtt://broker/" + std::string(mqtt::kLongestBrokerUrl - 14, 'p');
    EXPECT_EQ(Parsed(longest.c_str()).substr(0, 20), "plain  broker 1883 p");
    EXPECT_NE(Parsed((longest + "p").c_str()).find("longer than 1024"), std::string::npos);
    for (const auto& [text, expected] : cases) {
        const std::string parsed = Parsed(text);
        if (parsed.starts_with("MQTT broker URL: ")) {
            EXPECT_NE(parsed.find(expected), std::string::npos) << text << ": " << parsed;
            EXPECT_EQ(parsed.find("hunter2"), std::string::npos);
        } else {
            EXPECT_EQ(parsed, expected) << text;
        }
    }
}
