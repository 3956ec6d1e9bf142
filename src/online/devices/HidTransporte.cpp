/*
 * Implements the transport with hidapi. Abrir enumerates devices with the given ids, opens the
 * first whose path opens and records its texts, and Ler and Escrever forward to that handle. Any
 * call made without an open device returns -1.
 */
#include "HidTransporte.h"

#include <hidapi.h>

#include <mutex>

namespace {

QString Texto(const wchar_t* texto)
{
    // hidapi gives a null pointer for a text the device lacks.
    if (!texto)
        return QStringLiteral("- not present -");
    return QString::fromWCharArray(texto);
}

void IniciaHidApi()
{
    static std::once_flag uma;
    // hid_init runs only once in the process, even with several instances.
    std::call_once(uma, [] { hid_init(); });
}

} // namespace

THidApi::THidApi() = default;

THidApi::~THidApi()
{
    Fechar();
}

bool THidApi::Abrir(quint16 vendorId, quint16 productId, HidDeviceDataType& identidade)
{
    Fechar();
    IniciaHidApi();
    hid_device_info* lista = hid_enumerate(vendorId, productId);
    // The loop stops at the first device that opens. The ids are written for every entry visited,
    // the texts only for the one opened.
    for (hid_device_info* d = lista; d && !FDispositivo; d = d->next) {
        identidade.VendorID = d->vendor_id;
        identidade.ProductID = d->product_id;
        // Entries without a path cannot be opened and are skipped.
        if (d->vendor_id != vendorId || d->product_id != productId || !d->path)
            continue;
        FDispositivo = hid_open_path(d->path);
        if (FDispositivo) {
            identidade.Manufacturer = Texto(d->manufacturer_string);
            identidade.Product = Texto(d->product_string);
        }
    }
    hid_free_enumeration(lista);
    return FDispositivo != nullptr;
}

void THidApi::Fechar()
{
    if (FDispositivo)
        hid_close(FDispositivo);
    FDispositivo = nullptr;
}

int THidApi::Ler(unsigned char* buffer, int tamanho, int esperaMs)
{
    if (!FDispositivo)
        return -1;
    // hidapi's result: the bytes read, 0 on timeout, -1 on error.
    return hid_read_timeout(FDispositivo, buffer, size_t(tamanho), esperaMs);
}

int THidApi::Escrever(const unsigned char* dados, int tamanho)
{
    if (!FDispositivo)
        return -1;
    return hid_write(FDispositivo, dados, size_t(tamanho));
}
