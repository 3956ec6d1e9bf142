#pragma once
// A fake USB transport for the flowmeter: the test plays the device's input reports and reads
// back what the program wrote. The test keeps the shared state after handing the transport to
// the flowmeter. Header-only, for the tests that link the device drivers.
#include "HidTransporte.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class THidFalso : public THidTransporte
{
public:
    struct Estado
    {
        std::mutex m;
        std::condition_variable cv;
        bool presente = true;   // a device is plugged in
        bool aberto = false;
        bool falhaLeitura = false; // every read fails, as after the device was pulled out
        std::deque<QByteArray> relatorios;
        QList<QByteArray> escritos;
        int leituras = 0;       // reads started
        int leituraDoUltimo = 0; // the read that took the last report
        HidDeviceDataType identidade{0x14E6, QStringLiteral("Dornvell"), 1, QStringLiteral("Aeroval")};

        // Queues input reports, as the device sends them.
        void Envia(const QByteArray& relatorio)
        {
            {
                std::lock_guard lock(m);
                relatorios.push_back(relatorio);
            }
            cv.notify_all();
        }
        // A flow sample as a numbered 4-byte report (or the device's 3 bytes without a number).
        void Amostra(quint16 valor, bool numerado = true)
        {
            QByteArray r;
            if (numerado)
                r.append(char(0));
            r.append(char(0x01));
            r.append(char(valor >> 8));
            r.append(char(valor & 0xFF));
            Envia(r);
        }
        void FC(quint8 valor)
        {
            QByteArray r;
            r.append(char(0));
            r.append(char(0xA0));
            r.append(char(0));
            r.append(char(valor));
            Envia(r);
        }
        // True once every queued report was read and handled (the reader asked for the next).
        bool Lidos(int limiteMs = 3000)
        {
            std::unique_lock lock(m);
            return cv.wait_for(lock, std::chrono::milliseconds(limiteMs),
                               [this] { return relatorios.empty() && leituras > leituraDoUltimo; });
        }
        QList<QByteArray> Escritos()
        {
            std::lock_guard lock(m);
            return escritos;
        }
    };

    explicit THidFalso(std::shared_ptr<Estado> estado = std::make_shared<Estado>()) : FEstado(std::move(estado)) {}
    std::shared_ptr<Estado> estado() const { return FEstado; }

    bool Abrir(quint16 vendorId, quint16 productId, HidDeviceDataType& identidade) override
    {
        std::lock_guard lock(FEstado->m);
        if (!FEstado->presente || vendorId != FEstado->identidade.VendorID || productId != FEstado->identidade.ProductID)
            return false;
        FEstado->aberto = true;
        identidade = FEstado->identidade;
        return true;
    }
    void Fechar() override
    {
        {
            std::lock_guard lock(FEstado->m);
            FEstado->aberto = false;
        }
        FEstado->cv.notify_all();
    }
    int Ler(unsigned char* buffer, int tamanho, int esperaMs) override
    {
        std::unique_lock lock(FEstado->m);
        ++FEstado->leituras;
        FEstado->cv.notify_all();
        if (!FEstado->aberto || FEstado->falhaLeitura)
            return -1;
        FEstado->cv.wait_for(lock, std::chrono::milliseconds(esperaMs),
                             [this] { return !FEstado->relatorios.empty() || !FEstado->aberto; });
        if (FEstado->relatorios.empty())
            return 0;
        const QByteArray r = FEstado->relatorios.front();
        FEstado->relatorios.pop_front();
        FEstado->leituraDoUltimo = FEstado->leituras;
        const int n = int(qMin<qsizetype>(r.size(), tamanho));
        std::copy(r.constData(), r.constData() + n, buffer);
        return n;
    }
    int Escrever(const unsigned char* dados, int tamanho) override
    {
        std::lock_guard lock(FEstado->m);
        if (!FEstado->aberto)
            return -1;
        FEstado->escritos.append(QByteArray(reinterpret_cast<const char*>(dados), tamanho));
        return tamanho;
    }

private:
    std::shared_ptr<Estado> FEstado;
};
