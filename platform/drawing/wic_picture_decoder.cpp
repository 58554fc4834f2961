#include "platform/drawing/wic_picture_decoder.h"

#include "common/errors.h"
#include "platform/system/windows_text.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <wrl/client.h>

#include <windows.h>

#include <wincodec.h>

namespace ternak::platform {
namespace {

using Microsoft::WRL::ComPtr;

// Beyond this a header is taken as absurd rather than trusted with the memory.
constexpr std::uint64_t MaxPixels = std::uint64_t{32768} * 32768;
// Rows are taken from the decoder in parts of at most this size: WIC counts a buffer's bytes in
// 32 bits.
constexpr std::uint64_t RowsPartBytes = std::uint64_t{64} << 20;

Error TooLarge(const std::string& path) {
    return Error(MessageId::PictureTooLarge, {path});
}

Error Unreadable(const std::string& path) {
    return Error(MessageId::UnreadablePictureData, {path});
}

Error UnknownFormat(std::string_view extension) {
    return Error(extension.empty() ? MessageId::UnknownPictureFormat
                                   : MessageId::UnknownPictureExtension);
}

// COM on the calling thread for as long as the decoder works, unless the thread had it already.
class ComOnThisThread {
public:
    ComOnThisThread() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComOnThisThread() {
        if (started_) {
            CoUninitialize();
        }
    }
    ComOnThisThread(const ComOnThisThread&) = delete;
    ComOnThisThread& operator=(const ComOnThisThread&) = delete;

private:
    bool started_;
};

// The extensions a decoder takes, lower case with their dot, which it gives as ".bmp,.dib,.rle"
// or ".jpg;.jpeg".
std::vector<std::wstring> ExtensionsOf(IWICBitmapDecoderInfo& decoder) {
    UINT length = 0;
    if (FAILED(decoder.GetFileExtensions(0, nullptr, &length)) || length == 0) {
        return {};
    }
    std::wstring list(length, L'\0');
    if (FAILED(decoder.GetFileExtensions(length, list.data(), &length))) {
        return {};
    }
    list.resize(list.find(L'\0') == std::wstring::npos ? list.size() : list.find(L'\0'));
    std::ranges::transform(list, list.begin(),
                           [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; });
    std::vector<std::wstring> extensions;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(L",;", start), list.size());
        if (end > start) {
            extensions.push_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return extensions;
}

// Every installed decoder, handed to `visit` until it returns true.
template <typename Visit>
void ForEachDecoder(IWICImagingFactory& factory, Visit visit) {
    ComPtr<IEnumUnknown> decoders;
    if (FAILED(factory.CreateComponentEnumerator(WICDecoder, WICComponentEnumerateDefault,
                                                 &decoders))) {
        return;
    }
    ComPtr<IUnknown> component;
    ULONG fetched = 0;
    while (decoders->Next(1, &component, &fetched) == S_OK) {
        ComPtr<IWICBitmapDecoderInfo> info;
        if (SUCCEEDED(component.As(&info)) && visit(*info.Get())) {
            return;
        }
    }
}

ComPtr<IWICImagingFactory> Factory() {
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&factory)))) {
        return nullptr;
    }
    return factory;
}

// The installed decoder that takes files of this extension; nothing when none does.
ComPtr<IWICBitmapDecoder> DecoderForExtension(IWICImagingFactory& factory,
                                              std::string_view extension) {
    const std::wstring wanted = L"." + WideFromUtf8(extension);
    ComPtr<IWICBitmapDecoder> decoder;
    ForEachDecoder(factory, [&](IWICBitmapDecoderInfo& info) {
        const std::vector<std::wstring> taken = ExtensionsOf(info);
        return std::ranges::find(taken, wanted) != taken.end() &&
               SUCCEEDED(info.CreateInstance(&decoder));
    });
    return decoder;
}

// The pixels of `source` in another format; nothing when they cannot be converted.
ComPtr<IWICBitmapSource> Converted(IWICImagingFactory& factory,
                                   const ComPtr<IWICBitmapSource>& source,
                                   const WICPixelFormatGUID& format) {
    ComPtr<IWICFormatConverter> converter;
    if (!source || FAILED(factory.CreateFormatConverter(&converter)) ||
        FAILED(converter->Initialize(source.Get(), format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    return converter;
}

// The decoder's first frame as 24-bit rows of a picture of the composer's own.
Picture FirstFrame(IWICImagingFactory& factory, IWICBitmapDecoder& decoder,
                   const std::string& path) {
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    if (FAILED(decoder.GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0) {
        throw Unreadable(path);
    }
    if (std::uint64_t{width} * height > MaxPixels || width > INT_MAX || height > INT_MAX) {
        throw TooLarge(path);
    }
    // Wine's converter makes 24-bit pixels of 24- and 32-bit ones only: every format goes through
    // 32 bits first.
    const ComPtr<IWICBitmapSource> rows =
        Converted(factory, Converted(factory, frame, GUID_WICPixelFormat32bppBGR),
                  GUID_WICPixelFormat24bppBGR);
    if (!rows) {
        throw Unreadable(path);
    }
    std::optional<Picture> picture;
    try {
        picture.emplace(static_cast<int>(width), static_cast<int>(height), 24);
    } catch (const Error&) {
        throw TooLarge(path);
    }
    const auto stride = static_cast<std::uint64_t>(picture->Stride());
    const auto part =
        static_cast<int>(std::clamp<std::uint64_t>(RowsPartBytes / stride, 1, height));
    for (int top = 0; top < picture->Height(); top += part) {
        const int count = std::min(part, picture->Height() - top);
        const WICRect area{0, top, picture->Width(), count};
        if (FAILED(rows->CopyPixels(&area, static_cast<UINT>(stride),
                                    static_cast<UINT>(stride * count), picture->Row(top)))) {
            throw Unreadable(path);
        }
    }
    return *std::move(picture);
}

} // namespace

Picture WicPictureDecoder::Decode(std::string_view bytes, std::string_view extension,
                                  const std::string& path) const {
    const ComOnThisThread com;
    const ComPtr<IWICImagingFactory> factory = Factory();
    if (!factory) {
        throw UnknownFormat(extension);
    }
    if (bytes.size() > MAXDWORD) {
        throw TooLarge(path);
    }
    ComPtr<IWICStream> stream;
    // The stream only reads the bytes, though WIC asks for them writable.
    BYTE* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    if (FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size())))) {
        throw Unreadable(path);
    }
    ComPtr<IWICBitmapDecoder> decoder;
    if (extension.empty()) {
        const HRESULT found = factory->CreateDecoderFromStream(
            stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
        if (found == WINCODEC_ERR_COMPONENTNOTFOUND) {
            throw UnknownFormat(extension);
        }
        if (FAILED(found)) {
            throw Unreadable(path);
        }
    } else {
        decoder = DecoderForExtension(*factory.Get(), extension);
        if (!decoder) {
            throw UnknownFormat(extension);
        }
        if (FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand))) {
            throw Unreadable(path);
        }
    }
    return FirstFrame(*factory.Get(), *decoder.Get(), path);
}

std::vector<std::string> WicDecoderExtensions() {
    // The composer reads BMP files itself.
    std::vector<std::string> extensions{"bmp"};
    const ComOnThisThread com;
    if (const ComPtr<IWICImagingFactory> factory = Factory()) {
        ForEachDecoder(*factory.Get(), [&](IWICBitmapDecoderInfo& info) {
            for (const std::wstring& dotted : ExtensionsOf(info)) {
                std::string extension = Utf8FromWide(std::wstring_view(dotted).substr(1));
                if (std::ranges::find(extensions, extension) == extensions.end()) {
                    extensions.push_back(std::move(extension));
                }
            }
            return false;
        });
    }
    return extensions;
}

} // namespace ternak::platform
