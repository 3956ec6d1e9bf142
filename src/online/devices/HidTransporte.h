#pragma once
// The USB HID side of the flowmeter behind a small interface: the program uses hidapi (hidraw),
// tests a fake that plays the device's reports.
#include <QString>
#include <QtGlobal>

struct hid_device_;

// The identity of the device found (vendor and product ids and their texts).
struct HidDeviceDataType
{
    quint16 VendorID = 0;
    QString Manufacturer;
    quint16 ProductID = 0;
    QString Product;
};

class THidTransporte
{
public:
    virtual ~THidTransporte() = default;
    // Opens the first present device with these ids and fills the identity ("- not present -"
    // for a text the device does not give). False when there is none or it cannot be opened.
    virtual bool Abrir(quint16 vendorId, quint16 productId, HidDeviceDataType& identidade) = 0;
    virtual void Fechar() = 0;
    // One input report, waiting at most esperaMs: its size (with the report number first when the
    // device numbers its reports), 0 when none came, -1 on a read error. Called by the reader
    // thread only, never at the same time as Abrir or Fechar.
    virtual int Ler(unsigned char* buffer, int tamanho, int esperaMs) = 0;
    // One output report whose first byte is the report number (0 when the device numbers none):
    // the bytes written, or -1.
    virtual int Escrever(const unsigned char* dados, int tamanho) = 0;
};

// hidapi over hidraw. Opening needs read and write access to /dev/hidrawN (see the udev rule
// in resources/udev).
class THidApi : public THidTransporte
{
public:
    THidApi();
    ~THidApi() override;
    bool Abrir(quint16 vendorId, quint16 productId, HidDeviceDataType& identidade) override;
    void Fechar() override;
    int Ler(unsigned char* buffer, int tamanho, int esperaMs) override;
    int Escrever(const unsigned char* dados, int tamanho) override;

private:
    hid_device_* FDispositivo = nullptr;
};
