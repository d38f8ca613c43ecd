#include "android_fixture.h"

#include "platform/android/device.h"
#include "platform/android/java_class.h"

using namespace android;
using namespace androidtest;

TEST_F(AndroidDeviceTest, InstanceObjectsAnswerMethodsByName)
{
    // The splash screen as the application hides it: the instance from a static method, then its method.
    JavaObject splash = JavaClass(kSplashScreenClass).CallStatic<JavaObject>("getInstance");
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(splash.className(), kSplashScreenClass);
    EXPECT_EQ(JavaClass(kSplashScreenClass).CallStatic<JavaObject>("getInstance"), splash) << "one instance";
    EXPECT_FALSE(device().SplashHidden());
    splash.Call("onHideSplash");
    EXPECT_TRUE(device().SplashHidden());
    const auto calls = device().CallsOf(kSplashScreenClass, "onHideSplash");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].instance, splash.instanceId());

    // Methods of one's own objects, with arguments, results and checked signatures.
    JavaObject counter = device().NewObject("com.test.Counter");
    int total = 0;
    device().SetInstanceHandler("com.test.Counter", "add",
                                [&](const JavaObject& self, const std::vector<Value>& a) -> Value {
                                    EXPECT_EQ(self, counter);
                                    total += std::get<int32_t>(a[0]);
                                    return total;
                                },
                                Signature{{JavaType::Int}, JavaType::Int});
    EXPECT_EQ(counter.Call<int32_t>("add", 2), 2);
    EXPECT_EQ(counter.Call<int32_t>("add", 5), 7);
    EXPECT_THROW(counter.Call<int32_t>("add", std::string("x")), JavaException);
    EXPECT_THROW(counter.Call<std::string>("add", 1), JavaException) << "a result of another type";
    EXPECT_THROW(counter.Call("missing"), JavaException);
    try {
        JavaObject().Call("onHideSplash");
        FAIL() << "a null object";
    } catch (const JavaException& e) {
        EXPECT_NE(std::string(e.what()).find("NullPointerException"), std::string::npos);
    }

    device().ResetDefaults();
    EXPECT_FALSE(device().SplashHidden());
    EXPECT_THROW(counter.Call<int32_t>("add", 1), JavaException) << "instance methods go with a reset";
}
