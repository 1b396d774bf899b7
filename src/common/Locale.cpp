/*
 * Asks the Java runtime for the default locale on Android and reports a missing value on other
 * platforms. Both public methods go through AskDefaultLocale and differ only in the name of the
 * Java getter they pass.
 */
#include "common/Locale.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <jni.h>
#endif

namespace game {
namespace {

#if defined(__ANDROID__)
// java.util.Locale.getDefault().<p_getter>(), through SDL's JNI environment.
std::optional<std::string> AskDefaultLocale(const char* p_getter) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env)
        return std::nullopt;
    std::optional<std::string> result;
    jclass localeClass = env->FindClass("java/util/Locale");
    // JNI forbids most calls while an exception is pending, so each step runs only if the previous
    // one gave a result and raised nothing.
    if (localeClass && !env->ExceptionCheck()) {
        jmethodID getDefault =
            env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;");
        jmethodID getter =
            getDefault ? env->GetMethodID(localeClass, p_getter, "()Ljava/lang/String;") : nullptr;
        jobject locale = getter && !env->ExceptionCheck()
                             ? env->CallStaticObjectMethod(localeClass, getDefault)
                             : nullptr;
        auto text = locale && !env->ExceptionCheck()
                        ? static_cast<jstring>(env->CallObjectMethod(locale, getter))
                        : nullptr;
        if (text && !env->ExceptionCheck()) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                // The characters are copied because the buffer belongs to the runtime and is
                // released on the next line.
                result = std::string(chars);
                env->ReleaseStringUTFChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
        if (locale)
            env->DeleteLocalRef(locale);
    }
    // Left pending, the exception would disturb later JNI calls or surface in Java; clearing it
    // turns the failure into a missing value.
    if (env->ExceptionCheck())
        env->ExceptionClear();
    // Local references are otherwise freed only on return to Java, so repeated calls from a
    // long-running native loop would pile them up.
    if (localeClass)
        env->DeleteLocalRef(localeClass);
    return result;
}
#else
std::optional<std::string> AskDefaultLocale(const char*) {
    return std::nullopt;
}
#endif

}  // namespace

std::optional<std::string> Locale::LanguageCode() {
    return AskDefaultLocale("getLanguage");
}

std::optional<std::string> Locale::CountryCode() {
    return AskDefaultLocale("getCountry");
}

}  // namespace game
